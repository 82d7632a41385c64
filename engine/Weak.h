#pragma once
// Weak references to scene objects and components. A Weak<T> reads as empty once its
// target has been destroyed, so a stuck arrow or a remembered obstacle never dangles.

#include <memory>

namespace engine {

// Held by every object and component; destroying the owner releases the token, and
// every Weak made from it reads empty from then on.
class LifeToken {
  public:
    LifeToken() : alive_(std::make_shared<char>(0)) {}
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;
    void release() { alive_.reset(); }
    [[nodiscard]] bool alive() const { return alive_ != nullptr; }
    [[nodiscard]] std::weak_ptr<char> watch() const { return alive_; }

  private:
    std::shared_ptr<char> alive_;
};

template <class T>
class Weak {
  public:
    Weak() = default;
    Weak(std::nullptr_t) {}  // NOLINT: implicit from nullptr, like a pointer
    // T must expose lifeToken() (GameObject and Component do).
    Weak(T* target) {  // NOLINT: implicit from a live pointer, like a pointer
        if (target) {
            ptr_ = target;
            token_ = target->lifeToken().watch();
        }
    }
    [[nodiscard]] T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }
    bool operator==(const T* p) const { return get() == p; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace engine

#pragma once
// A list of handlers that can be added and removed while the signal is being emitted.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
  public:
    using Handler = std::function<void(Args...)>;
    using Id = uint64_t;

    Id connect(Handler h) {
        handlers_.push_back({nextId_, std::move(h)});
        return nextId_++;
    }
    void disconnect(Id id) {
        for (auto& e : handlers_) {
            if (e.id == id) e.fn = nullptr;
        }
        dirty_ = true;
        if (emitting_ == 0) compact();
    }
    void clear() {
        for (auto& e : handlers_) e.fn = nullptr;
        dirty_ = true;
        if (emitting_ == 0) compact();
    }
    [[nodiscard]] bool empty() const {
        for (const auto& e : handlers_) {
            if (e.fn) return false;
        }
        return true;
    }
    // Calls every handler connected before the call began, in order of connection.
    void emit(Args... args) {
        ++emitting_;
        const size_t n = handlers_.size();
        for (size_t i = 0; i < n && i < handlers_.size(); ++i) {
            if (handlers_[i].fn) {
                Handler fn = handlers_[i].fn;  // survives a disconnect inside the call
                fn(args...);
            }
        }
        --emitting_;
        if (emitting_ == 0 && dirty_) compact();
    }

  private:
    struct Entry {
        Id id;
        Handler fn;
    };
    void compact() {
        std::erase_if(handlers_, [](const Entry& e) { return !e.fn; });
        dirty_ = false;
    }
    std::vector<Entry> handlers_;
    Id nextId_ = 1;
    int emitting_ = 0;
    bool dirty_ = false;
};

}  // namespace engine

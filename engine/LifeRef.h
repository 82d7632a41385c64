#pragma once
// A handle to one life of an object or component: it reads empty once its target is
// destroyed (as a Weak does) and also once the pool has handed the object out again. A
// list of arrows stuck in an archer holds these: an arrow recycled and shot again is no
// longer one of them, wherever it lands.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Weak.h"

namespace engine {

template <class T>
class LifeRef {
  public:
    LifeRef() = default;
    LifeRef(T* target)  // NOLINT: implicit from a pointer, like a pointer
        : target_(target), life_(target ? objectOf(*target).life() : 0) {}

    [[nodiscard]] T* get() const {
        T* t = target_.get();
        return t && objectOf(*t).life() == life_ ? t : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }

  private:
    static const GameObject& objectOf(const T& t) {
        if constexpr (std::is_base_of_v<GameObject, T>) {
            return t;
        } else {
            return t.gameObject();
        }
    }

    Weak<T> target_;
    uint32_t life_ = 0;
};

// Adds `target` to `list` after dropping the entries that read empty, so that a list kept
// for a long time holds no more than what is still about.
template <class T>
void addPruned(std::vector<LifeRef<T>>& list, T* target) {
    std::erase_if(list, [](const LifeRef<T>& entry) { return !entry; });
    list.emplace_back(target);
}

}  // namespace engine

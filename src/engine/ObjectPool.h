#pragma once
// Reuses instances of templates. Spawn shows a recycled instance of the template (running
// its enable hooks again) or makes a new one; recycle hides an instance the pool spawned
// and destroys any other object handed to it.

#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Weak.h"

namespace engine {

class GameObject;
class Scene;
struct Template;

class ObjectPool {
public:
    explicit ObjectPool(Scene& scene) : scene_(scene) {}

    // An active instance at the world position and rotation, under `parent`.
    GameObject& spawn(const Template& tpl, Vec3 position, float rotation,
                      GameObject* parent = nullptr);
    // Hides `obj` for reuse if this pool spawned it, else destroys it.
    void recycle(GameObject& obj);
    // Instances waiting for reuse (for tests and dumps).
    [[nodiscard]] size_t idleCount(const Template& tpl) const;
    // Instances of every template waiting for reuse.
    [[nodiscard]] size_t idleCount() const;

private:
    Scene& scene_;
    std::unordered_map<const Template*, std::vector<Weak<GameObject>>> idle_;
};

}  // namespace engine

#pragma once
// Reuses instances of templates. Spawn shows a recycled instance of the template (running
// its enable hooks again, in its next life: GameObject::life) or makes a new one; recycle
// hides an instance the pool spawned and destroys any other object handed to it. A handle
// that must not follow an instance into its next life is a LifeRef. An instance inside an
// object being destroyed (an arrow stuck in a ragdoll) is taken back rather than lost.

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
    // Takes back the instances this pool spawned below `doomed` (not `doomed` itself), just
    // before `doomed` is destroyed: each becomes a root again, hidden and waiting for reuse,
    // with what is below it. One already being destroyed is left to go.
    void reclaimFrom(GameObject& doomed);
    // Instances waiting for reuse (for tests and dumps).
    [[nodiscard]] size_t idleCount(const Template& tpl) const;
    // Instances of every template waiting for reuse.
    [[nodiscard]] size_t idleCount() const;

  private:
    void collectPooled(GameObject& obj);

    Scene& scene_;
    std::vector<Weak<GameObject>> reclaimed_;  // scratch of reclaimFrom
    std::unordered_map<const Template*, std::vector<Weak<GameObject>>> idle_;
};

}  // namespace engine

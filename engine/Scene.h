#pragma once
// A scene: the roots of an object tree, and the pool its templates spawn from. The play
// scene is rebuilt on each load; the runtime's persistent scene holds what is kept alive
// across loads.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/ObjectPool.h"

namespace engine {

class GameObject;
class Runtime;
struct Template;

class Scene {
  public:
    Scene(Runtime& runtime, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] Runtime& runtime() const { return runtime_; }

    // A new empty object, a root or the last child of `parent`. Components added to it
    // run their creation hooks at once (or, inside a template or scene build, when the
    // build ends).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);

    // Runs the template's builder and the new components' creation and enable hooks, then
    // returns the root, placed at the world position and rotation, under `parent`.
    GameObject& instantiate(const Template& tpl, Vec3 position, float rotation,
                            GameObject* parent = nullptr);
    // Keeps the pose the builder gave, relative to `parent`.
    GameObject& instantiate(const Template& tpl, GameObject* parent = nullptr);

    [[nodiscard]] ObjectPool& pool() { return pool_; }

    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // "Root/child/..." from the roots; the first match at each level.
    [[nodiscard]] GameObject* find(std::string_view path) const;
    // Every object of the scene, depth first (hidden ones too), as a new list: for tests
    // and tools; code that runs during play walks the tree with forEachObject.
    [[nodiscard]] std::vector<GameObject*> allObjects() const;
    // Calls fn(GameObject&) on every object, depth first, without making a list. fn may
    // create objects (a new one is visited when it lands after the walk's position) and
    // destroy them (destroys are deferred).
    template <class Fn>
    void forEachObject(Fn&& fn) const {
        walk([](void* f, GameObject& o) { (*static_cast<std::remove_reference_t<Fn>*>(f))(o); },
             const_cast<void*>(static_cast<const void*>(&fn)));
    }
    // The first object, depth first, tagged `tag` and not being destroyed; the tags are
    // told apart by a number first (GameObject::tagKey), so no text is compared on a miss.
    [[nodiscard]] GameObject* findWithTag(std::string_view tag) const;

  private:
    friend class GameObject;
    friend class Runtime;
    friend class Lifecycle;

    void walk(void (*call)(void*, GameObject&), void* fn) const;
    void adoptRoot(std::unique_ptr<GameObject> obj);
    std::unique_ptr<GameObject> releaseRoot(GameObject& obj);

    Runtime& runtime_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    ObjectPool pool_;
};

}  // namespace engine

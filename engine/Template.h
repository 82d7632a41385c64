#pragma once
// A template is a builder function that makes an object tree (with its components) in a
// scene and wires the tree's internal references. Scene::instantiate runs it, then the
// creation and enable hooks of every new component, inside the same call.

#include <functional>
#include <string>

namespace engine {

class GameObject;
class Scene;

struct Template {
    std::string name;
    // Builds the tree as a root of `scene` and returns its root. The builder does not set
    // the root's world pose or parent; instantiate does.
    std::function<GameObject&(Scene&)> build;
};

}  // namespace engine

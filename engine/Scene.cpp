/*
 * Owns the root objects of a scene and moves whole trees in and out of it. createObject() enters
 * each object as a root and only then hands it to its parent; instantiate() wraps a template's
 * build so that hooks wait until the tree is in place. releaseRoot() and adoptRoot() together
 * carry a tree to another scene without destroying it. Searches and walks take the roots in roots_
 * order.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Template.h"

namespace engine {

Scene::Scene(Runtime& runtime, std::string name)
    : runtime_(runtime), name_(std::move(name)), pool_(*this) {}

Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    adoptRoot(std::move(obj));
    if (parent) ref.setParent(parent, false);
    return ref;
}

GameObject& Scene::instantiate(const Template& tpl, Vec3 position, float rotation,
                               GameObject* parent) {
    runtime_.lifecycle().beginBuild();
    GameObject& root = tpl.build(*this);
    // The parent comes first because position and rotation are world values: attaching afterwards
    // would keep the local pose and shift the object.
    if (parent) root.setParent(parent, false);
    root.setPosition(position);
    root.setRotation(rotation);
    runtime_.lifecycle().endBuild();
    return root;
}

GameObject& Scene::instantiate(const Template& tpl, GameObject* parent) {
    runtime_.lifecycle().beginBuild();
    GameObject& root = tpl.build(*this);
    if (parent) root.setParent(parent, false);
    runtime_.lifecycle().endBuild();
    return root;
}

void Scene::adoptRoot(std::unique_ptr<GameObject> obj) {
    obj->parent_ = nullptr;
    if (obj->scene_ != this) obj->setSceneRecursive(*this);
    roots_.push_back(std::move(obj));
}

// Hands the tree to the caller, or null when obj is not a root here. Its scene_ still names this
// scene until adoptRoot() changes it.
std::unique_ptr<GameObject> Scene::releaseRoot(GameObject& obj) {
    auto it =
        std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &obj; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    roots_.erase(it);
    return out;
}

GameObject* Scene::find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // A root that matches but lacks the rest of the path does not end the search: with two roots
    // called A, "A/B" can come from the second.
    for (const auto& r : roots_) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (GameObject* g = r->find(path.substr(slash + 1))) return g;
    }
    return nullptr;
}

namespace {

void collect(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), out);
}

void visit(GameObject& o, void (*call)(void*, GameObject&), void* fn) {
    call(fn, o);
    // By index: fn may add children.
    for (size_t i = 0; i < o.childCount(); ++i) visit(*o.child(i), call, fn);
}

GameObject* findTagged(GameObject& o, uint64_t key, std::string_view tag) {
    // Equal keys are confirmed by the text. An object being destroyed is passed over, but its
    // children are still searched.
    if (o.tagKey() == key && o.tag() == tag && !o.destroyPending()) return &o;
    for (size_t i = 0; i < o.childCount(); ++i) {
        if (GameObject* found = findTagged(*o.child(i), key, tag)) return found;
    }
    return nullptr;
}

}  // namespace

std::vector<GameObject*> Scene::allObjects() const {
    std::vector<GameObject*> out;
    for (const auto& r : roots_) collect(*r, out);
    return out;
}

void Scene::walk(void (*call)(void*, GameObject&), void* fn) const {
    // By index, since fn may add roots and so reallocate roots_.
    for (size_t i = 0; i < roots_.size(); ++i) visit(*roots_[i], call, fn);
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    const uint64_t key = GameObject::tagKeyOf(tag);
    for (const auto& r : roots_) {
        if (GameObject* found = findTagged(*r, key, tag)) return found;
    }
    return nullptr;
}

}  // namespace engine

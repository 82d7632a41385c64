/*
 * Keeps hidden instances in one list per template, keyed by the template's address, and hands
 * those out before instantiating new ones. The lists hold weak handles, so a waiting object may
 * die elsewhere and whoever reads a list has to allow for dead entries. The mark spawn leaves in
 * pooledFrom_ is what later lets recycle and collectPooled recognise an object as the pool's own.
 */
#include "engine/ObjectPool.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Template.h"

namespace engine {

GameObject& ObjectPool::spawn(const Template& tpl, Vec3 position, float rotation,
                              GameObject* parent) {
    auto& idle = idle_[&tpl];
    while (!idle.empty()) {
        GameObject* obj = idle.back().get();
        idle.pop_back();
        if (!obj || obj->destroyPending()) continue;  // destroyed while waiting
        if (obj->parent() != parent) obj->setParent(parent, false);
        // Placement and the life count come before setActive, so the enable hooks find the object
        // in position and already in its new life.
        obj->setPosition(position);
        obj->setRotation(rotation);
        ++obj->life_;
        obj->setActive(true);
        return *obj;
    }
    GameObject& obj = scene_.instantiate(tpl, position, rotation, parent);
    obj.pooledFrom_ = &tpl;
    return obj;
}

void ObjectPool::recycle(GameObject& obj) {
    if (obj.pooledFrom_ == nullptr || &obj.scene() != &scene_) {
        obj.destroy();
        return;
    }
    auto& idle = idle_[obj.pooledFrom_];
    // Recycling an object that is already waiting must not list it twice, or two spawns would hand
    // out the same instance.
    const bool already = std::any_of(idle.begin(), idle.end(),
                                     [&](const Weak<GameObject>& w) { return w.get() == &obj; });
    obj.setActive(false);
    if (!already) idle.emplace_back(&obj);
}

void ObjectPool::reclaimFrom(GameObject& doomed) {
    reclaimed_.clear();
    // Collects first and moves afterwards: setParent takes children away from the tree this walk
    // is indexing.
    for (size_t i = 0; i < doomed.childCount(); ++i) collectPooled(*doomed.child(i));
    // The hide hooks may destroy or move things: each is checked when its turn comes.
    for (const Weak<GameObject>& w : reclaimed_) {
        GameObject* obj = w.get();
        if (!obj || obj->destroyPending() || !obj->isChildOf(doomed)) continue;
        obj->setParent(nullptr);
        recycle(*obj);
    }
    reclaimed_.clear();
}

void ObjectPool::collectPooled(GameObject& obj) {
    if (obj.destroyPending()) return;
    if (obj.pooledFrom_ != nullptr && &obj.scene() == &scene_) {
        reclaimed_.emplace_back(&obj);
        return;  // what is below it goes back with it
    }
    for (size_t i = 0; i < obj.childCount(); ++i) collectPooled(*obj.child(i));
}

size_t ObjectPool::idleCount(const Template& tpl) const {
    // Looks up with find because operator[] would add an empty list for a template never recycled.
    auto it = idle_.find(&tpl);
    if (it == idle_.end()) return 0;
    return static_cast<size_t>(
        std::count_if(it->second.begin(), it->second.end(),
                      [](const Weak<GameObject>& w) { return w.get() != nullptr; }));
}

size_t ObjectPool::idleCount() const {
    size_t n = 0;
    for (const auto& [tpl, list] : idle_) {
        n += static_cast<size_t>(
            std::count_if(list.begin(), list.end(),
                          [](const Weak<GameObject>& w) { return w.get() != nullptr; }));
    }
    return n;
}

}  // namespace engine

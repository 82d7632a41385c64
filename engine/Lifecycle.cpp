#include "engine/Lifecycle.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ObjectPool.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"

namespace engine {

void Lifecycle::componentAdded(Component& c) {
    if (buildDepth_ > 0) {
        pendingCreate_.push_back(&c);
        return;
    }
    create(c);
}

void Lifecycle::endBuild() {
    if (buildDepth_ == 0 || --buildDepth_ > 0) return;
    // Creation order is the order the builder added them: parents before children. A
    // hook that builds more starts a queue of its own, delivered inside that build.
    std::vector<Component*> batch;
    batch.swap(pendingCreate_);
    for (Component* c : batch) {
        if (c) create(*c);
    }
}

void Lifecycle::create(Component& c) {
    if (c.created_ || c.destroying_) return;
    c.created_ = true;
    c.registryIndex_ = static_cast<int64_t>(all_.size());
    all_.push_back(&c);
    if (!c.noUpdateHook_ || !c.noPhysicsStepHook_) {
        c.hookIndex_ = static_cast<int64_t>(hooked_.size());
        hooked_.push_back(&c);
    }
    startQueue_.push_back(&c);
    startsPending_ = true;
    ++live_;
    c.onCreate();
    syncEnabled(c);
}

// Brings the enable state the hooks have seen in line with the real one.
void Lifecycle::syncEnabled(Component& c) {
    if (!c.created_) return;
    const bool active = c.isActiveAndEnabled();
    if (active && !c.enableDelivered_) {
        c.enableDelivered_ = true;
        c.onEnable();
    } else if (!active && c.enableDelivered_) {
        c.enableDelivered_ = false;
        sequences_.stopAll(&c);
        c.onDisable();
    }
}

void Lifecycle::collectSubtree(GameObject& obj, std::vector<Weak<Component>>& out) {
    for (const auto& c : obj.components()) out.emplace_back(c.get());
    for (size_t i = 0; i < obj.childCount(); ++i) collectSubtree(*obj.child(i), out);
}

void Lifecycle::activeChanged(GameObject& obj) {
    startsPending_ = true;
    if (activeScratch_.size() <= activeDepth_) activeScratch_.emplace_back();
    std::vector<Weak<Component>>& handles = activeScratch_[activeDepth_];
    handles.clear();
    collectSubtree(obj, handles);
    ++activeDepth_;
    // Hooks may destroy or re-parent things; each component is checked against its own
    // current state when its turn comes, and removed ones are skipped by their flag.
    for (auto& h : handles) {
        if (Component* c = h.get()) syncEnabled(*c);
    }
    --activeDepth_;
    // No handle is kept past the call: a component gone since is not held on to.
    handles.clear();
}

void Lifecycle::enabledChanged(Component& c) {
    startsPending_ = true;
    syncEnabled(c);
}

void Lifecycle::requestDestroy(GameObject& obj) {
    obj.destroyPending_ = true;
    destroyQueue_.push_back(&obj);
}

void Lifecycle::requestRemove(Component& c) {
    if (c.destroying_) return;
    removeQueue_.push_back(&c);
}

void Lifecycle::runStarts() {
    // Nothing shown, enabled or created since the last pass: every queued component is
    // still hidden, and the pass would only queue them again in the same order.
    if (!startsPending_) return;
    startsPending_ = false;
    startScratch_.clear();
    std::swap(startScratch_, startQueue_);
    for (Component* c : startScratch_) {
        if (!c || c->destroying_ || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            startQueue_.push_back(c);  // starts in the first frame it is shown
            continue;
        }
        c->started_ = true;
        c->onStart();
    }
    startScratch_.clear();
}

void Lifecycle::runUpdates() {
    // Components created during the pass are not started yet, so they wait a frame.
    for (size_t i = 0; i < hooked_.size(); ++i) {
        Component* c = hooked_[i];
        if (!c || c->noUpdateHook_ || !c->started_ || !c->isActiveAndEnabled()) continue;
        c->onUpdate();
        if (c->noUpdateHook_ && c->noPhysicsStepHook_) unhook(*c);
    }
}

void Lifecycle::runPhysicsSteps() {
    for (size_t i = 0; i < hooked_.size(); ++i) {
        Component* c = hooked_[i];
        if (!c || c->noPhysicsStepHook_ || !c->started_ || !c->isActiveAndEnabled()) continue;
        c->onPhysicsStep();
        if (c->noUpdateHook_ && c->noPhysicsStepHook_) unhook(*c);
    }
}

void Lifecycle::unhook(Component& c) {
    if (c.hookIndex_ < 0) return;
    hooked_[static_cast<size_t>(c.hookIndex_)] = nullptr;
    c.hookIndex_ = -1;
    holes_ = true;
}

void Lifecycle::unregister(Component& c) {
    if (c.registryIndex_ >= 0) {
        all_[static_cast<size_t>(c.registryIndex_)] = nullptr;
        c.registryIndex_ = -1;
        holes_ = true;
        --live_;
    }
    unhook(c);
    if (!c.started_) {
        auto it = std::find(startQueue_.begin(), startQueue_.end(), &c);
        if (it != startQueue_.end()) *it = nullptr;
        auto jt = std::find(startScratch_.begin(), startScratch_.end(), &c);
        if (jt != startScratch_.end()) *jt = nullptr;
    }
    auto pt = std::find(pendingCreate_.begin(), pendingCreate_.end(), &c);
    if (pt != pendingCreate_.end()) *pt = nullptr;
}

void Lifecycle::destroyComponent(Component& c) {
    if (c.destroying_) return;
    if (c.enableDelivered_) {
        c.enableDelivered_ = false;
        sequences_.stopAll(&c);
        c.onDisable();
    }
    c.destroying_ = true;
    sequences_.stopAll(&c);
    if (c.created_) c.onDestroy();
    sequences_.stopAll(&c);  // anything the destroy hook started
    unregister(c);
    c.token_.release();
}

namespace {
void markSubtree(GameObject& obj, std::vector<GameObject*>& out) {
    out.push_back(&obj);
    for (size_t i = 0; i < obj.childCount(); ++i) markSubtree(*obj.child(i), out);
}
}  // namespace

void Lifecycle::destroyNow(GameObject& root) {
    if (destroyScratch_.size() <= destroyDepth_) destroyScratch_.emplace_back();
    std::vector<GameObject*>& objs = destroyScratch_[destroyDepth_];
    objs.clear();
    markSubtree(root, objs);
    ++destroyDepth_;
    for (GameObject* o : objs) o->destroyPending_ = true;
    // Disable hooks parent first, then destroy hooks child first.
    for (GameObject* o : objs) {
        for (const auto& c : o->components()) {
            if (c->enableDelivered_) {
                c->enableDelivered_ = false;
                sequences_.stopAll(c.get());
                c->onDisable();
            }
        }
    }
    for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
        GameObject* o = *it;
        for (const auto& c : o->components()) destroyComponent(*c);
        o->destroyed_ = true;
        o->token_.release();
    }
    // Nothing queued may point at what is about to go.
    for (GameObject* o : objs) {
        std::replace(destroyQueue_.begin(), destroyQueue_.end(), o,
                     static_cast<GameObject*>(nullptr));
        for (const auto& c : o->components()) {
            std::replace(removeQueue_.begin(), removeQueue_.end(), c.get(),
                         static_cast<Component*>(nullptr));
        }
    }
    std::unique_ptr<GameObject> owned = root.detachFromParent();
    owned.reset();
    --destroyDepth_;
    objs.clear();
}

void Lifecycle::flushDestroys() {
    // Destroy hooks may ask for more destroys; run until nothing is left.
    while (!destroyQueue_.empty() || !removeQueue_.empty()) {
        std::vector<Component*> removals;
        removals.swap(removeQueue_);
        for (Component* c : removals) {
            if (!c) continue;
            GameObject& owner = c->gameObject();
            if (owner.destroyed_) continue;
            destroyComponent(*c);
            auto& list = owner.components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }

        std::vector<GameObject*> batch;
        batch.swap(destroyQueue_);
        // Keep only the topmost of each requested subtree; children go with them.
        std::vector<Weak<GameObject>> tops;
        for (GameObject* o : batch) {
            if (!o) continue;
            bool underAnother = false;
            for (GameObject* p = o->parent(); p; p = p->parent()) {
                if (p->destroyPending_) underAnother = true;
            }
            if (!underAnother) tops.emplace_back(o);
        }
        for (auto& w : tops) {
            if (GameObject* o = w.get()) o->scene().pool().reclaimFrom(*o);
        }
        for (auto& w : tops) {
            if (GameObject* o = w.get()) destroyNow(*o);
        }
    }
    if (holes_) compact();
}

namespace {

// Drops the empty places of `list`, keeping the order, and tells each component its new place.
void closeGaps(std::vector<Component*>& list, int64_t Component::*place) {
    size_t w = 0;
    for (Component* c : list) {
        if (!c) continue;
        c->*place = static_cast<int64_t>(w);
        list[w++] = c;
    }
    list.resize(w);
}

}  // namespace

void Lifecycle::compact() {
    closeGaps(all_, &Component::registryIndex_);
    closeGaps(hooked_, &Component::hookIndex_);
    std::erase(startQueue_, nullptr);
    holes_ = false;
}

}  // namespace engine

#pragma once
// Delivers the component hooks: creation (held back while a template or scene is being
// built), enable and disable on every change of the active state, first-frame, frame and
// physics-step calls, and the deferred destroys at the end of the frame.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/Weak.h"

namespace engine {

class Component;
class GameObject;
class SequenceScheduler;

class Lifecycle {
  public:
    explicit Lifecycle(SequenceScheduler& sequences) : sequences_(sequences) {}
    ~Lifecycle() = default;
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    // A template or scene build; creation hooks wait until the outermost build ends.
    void beginBuild() { ++buildDepth_; }
    void endBuild();

    void componentAdded(Component& c);
    // Runs the enable/disable hooks of the subtree of `obj` after its active state changed.
    void activeChanged(GameObject& obj);
    void enabledChanged(Component& c);

    void requestDestroy(GameObject& obj);
    void requestRemove(Component& c);

    // Frame phases.
    void runStarts();
    void runUpdates();
    void runPhysicsSteps();
    // Destroys everything requested, including what the destroy hooks request. Pooled
    // instances below a destroyed object go back to their pool first (ObjectPool::reclaimFrom).
    void flushDestroys();
    // Destroys `obj` now, with its hooks (for scene unloads).
    void destroyNow(GameObject& obj);

  private:
    void create(Component& c);
    void syncEnabled(Component& c);
    void collectSubtree(GameObject& obj, std::vector<Weak<Component>>& out);
    void destroyComponent(Component& c);
    void unregister(Component& c);
    void unhook(Component& c);
    void compact();

    SequenceScheduler& sequences_;
    int buildDepth_ = 0;
    std::vector<Component*> pendingCreate_;
    std::vector<Component*> all_;  // created components, by creation order
    // The created components whose frame or physics-step hook may do something, in the
    // same order: the frame and step passes walk only these (the others' hooks are the
    // base's, which does nothing).
    std::vector<Component*> hooked_;
    std::vector<Component*> startQueue_;  // created, not yet started
    // Whether a queued component may have become active and enabled since the last start
    // pass: nothing else makes one startable, so without it the pass has nothing to do.
    bool startsPending_ = false;
    std::vector<Component*> startScratch_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> removeQueue_;
    // The lists activeChanged walks, one per nesting level (a hook may show or hide more),
    // kept between calls so that showing and hiding allocate nothing once warm. A deque:
    // a deeper level added does not move the lists in use.
    std::deque<std::vector<Weak<Component>>> activeScratch_;
    size_t activeDepth_ = 0;
    // The same for the objects destroyNow takes down.
    std::deque<std::vector<GameObject*>> destroyScratch_;
    size_t destroyDepth_ = 0;
    size_t live_ = 0;
    bool holes_ = false;
};

}  // namespace engine

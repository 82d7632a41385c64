#pragma once
// The base of every behaviour. A component belongs to one GameObject, which owns it.
//
// Lifecycle, in the order the runtime calls the hooks (the frame order is in Runtime.h):
//   onCreate          once, when the component is added; for components a template or a
//                     scene builder adds, after the whole tree is built, parent before child
//   onEnable          each time it becomes active and enabled (right after onCreate when it
//                     starts so; again after every re-show)
//   onStart           once, at the start of the first frame in which it is active and enabled
//   onPhysicsStep     every physics step while active and enabled and started
//   onCollisionBegin  when a body of its object starts touching another (after the step)
//   onUpdate          every frame while active and enabled and started
//   onDisable         each time it stops being active and enabled (hide, disable, destroy);
//                     its timed sequences end first
//   onDestroy         once, when its object is destroyed (end of the frame), child first

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Sequence.h"
#include "engine/Weak.h"

namespace engine {

class GameObject;
class Runtime;
class Scene;
class Time;
class Random;
struct Collision;

class Component {
  public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    [[nodiscard]] GameObject& gameObject() const { return *object_; }
    [[nodiscard]] Runtime& runtime() const;
    [[nodiscard]] Scene& scene() const;
    [[nodiscard]] Time& time() const;
    [[nodiscard]] Random& random() const;

    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, and its object is active in the hierarchy.
    [[nodiscard]] bool isActiveAndEnabled() const;

    // Starts a timed sequence owned by this component; it runs at once up to its first
    // wait. Returns 0 when it ended already or the component is not active.
    SequenceId startSequence(Sequence seq);
    void stopSequence(SequenceId id);
    void stopAllSequences();
    [[nodiscard]] bool isSequenceRunning(SequenceId id) const;

    // The class name shown in scene dumps.
    [[nodiscard]] virtual std::string typeName() const;
    // Adds fields worth seeing in a scene dump (a label's text, say).
    virtual void dump(nlohmann::json& out) const;

    [[nodiscard]] const LifeToken& lifeToken() const { return token_; }
    // Destroyed at the end of this frame (it no longer counts as one of its object's).
    [[nodiscard]] bool destroyPending() const { return destroying_; }

    // Hooks; see the order above. Game code overrides what it needs. Components without
    // a frame or physics-step hook of their own are left out of those passes (known when
    // added, or when the base hook first runs); an override need not call the base.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate();
    virtual void onPhysicsStep();
    virtual void onCollisionBegin(const Collision& /*collision*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

  private:
    friend class GameObject;
    friend class Runtime;
    friend class Lifecycle;

    GameObject* object_ = nullptr;
    LifeToken token_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;  // onEnable ran and no onDisable since
    bool destroying_ = false;
    bool noUpdateHook_ = false;       // onUpdate is the base's: nothing to call
    bool noPhysicsStepHook_ = false;  // the same for onPhysicsStep
    int64_t registryIndex_ = -1;      // place in the runtime's list of components
    int64_t hookIndex_ = -1;          // place in its list of those with frame or step hooks
};

}  // namespace engine

#pragma once
// The base of the joints (FixedJoint, HingeJoint, TargetJoint). A joint sits on an object
// with a Rigidbody and ties that body to a connected body or to the world. It is made at
// the next physics step after it is enabled or changed, from the poses the bodies have
// then, and goes away when it is disabled or either body leaves the world (it comes back
// when both are there again). A connected body that is destroyed leaves the joint idle
// until another is set.

#include <cstdint>

#include "engine/Component.h"
#include "engine/Weak.h"

class b2Joint;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Joint : public Component {
  public:
    ~Joint() override;

    // Whether the two joined bodies still touch each other (default false).
    [[nodiscard]] bool collideConnected() const { return collideConnected_; }

    // True while the joint acts in the world.
    [[nodiscard]] bool isActive() const { return joint_ != nullptr; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  protected:
    enum class Kind { Fixed, Hinge, Target };
    explicit Joint(Kind kind) : kind_(kind) {}

    // nullptr: the joint holds its body to the world.
    [[nodiscard]] Rigidbody* connectedBody() const { return connected_.get(); }
    void setConnectedBody(Rigidbody* body);
    // Remake the joint at the next physics step.
    void markDirty() { dirty_ = true; }
    [[nodiscard]] const b2Joint* handle() const { return joint_; }

  private:
    friend class PhysicsWorld;

    Kind kind_;
    // Its own object's rigid body as last found (looked for again once it is gone).
    Weak<Rigidbody> own_;
    Weak<Rigidbody> connected_;
    bool hasConnected_ = false;  // a body was set (it may be gone since)
    bool collideConnected_ = false;

    PhysicsWorld* world_ = nullptr;
    size_t slot_ = 0;
    b2Joint* joint_ = nullptr;
    bool dirty_ = true;
};

}  // namespace engine

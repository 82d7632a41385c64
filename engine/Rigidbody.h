#pragma once
// A 2D rigid body. Dynamic bodies move under gravity, forces and contacts and write their
// pose back to their object after every physics step; kinematic bodies follow their
// object's transform (a nocked arrow riding the hand). Colliders on this object and on
// children without a rigid body of their own make up its shape.
//
// Units: world units, seconds, kilograms; angles and angular velocities in degrees.
// The body exists while the component is active and enabled: disabling it (or hiding its
// object) takes it out of the world together with its colliders and joints, and showing
// it again puts it back at its object's pose, at rest.

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

class b2Body;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,    // continuous: acts over the next physics step (velocity += force * step / mass)
    Impulse,  // instant: velocity += impulse / mass at once
};

class Rigidbody : public Component {
  public:
    Rigidbody() = default;
    ~Rigidbody() override;

    // Linear velocity, units per second.
    [[nodiscard]] Vec2 velocity() const;
    void setVelocity(Vec2 v);
    // Angular velocity, degrees per second, counter-clockwise positive.
    [[nodiscard]] float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    // Total mass in kilograms (default 1), whatever the collider sizes; settable at any
    // time. The colliders keep their shares of it by area.
    [[nodiscard]] float mass() const { return mass_; }
    void setMass(float mass);

    // Kinematic bodies follow their transform and feel no forces or contacts. Switching
    // keeps the pose; a body made kinematic comes to rest.
    [[nodiscard]] bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);

    [[nodiscard]] float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    // Continuous collision against moving bodies too (static ones always have it). For
    // arrows: without it a fast body can pass through a thin moving one.
    [[nodiscard]] bool isBullet() const { return bullet_; }
    void setBullet(bool bullet);
    [[nodiscard]] bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);
    // Velocity damping per second (0 = none, the default).
    [[nodiscard]] float linearDamping() const { return linearDamping_; }
    void setLinearDamping(float damping);
    [[nodiscard]] float angularDamping() const { return angularDamping_; }
    void setAngularDamping(float damping);
    // Bodies sharing the same negative group never touch each other (ragdoll parts).
    // 0 = no group.
    [[nodiscard]] int collisionGroup() const { return group_; }
    void setCollisionGroup(int group);

    // Forces in newtons, at the centre of mass. Ignored by kinematic bodies and by a body
    // that is not in the world.
    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    // A force at a world point: pushes and turns the body.
    void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
    // Torque in newton-metres (an impulse in N*m*s); the turn it gives is in radians:
    // angular velocity += torque * step / inertia (rad/s).
    void addTorque(float torque, ForceMode mode = ForceMode::Force);

    // True while the body is in the physics world.
    [[nodiscard]] bool isSimulated() const { return body_ != nullptr; }
    [[nodiscard]] bool isAwake() const;
    // The body's world position and rotation (degrees) as the simulation has them.
    [[nodiscard]] Vec2 position() const;
    [[nodiscard]] float rotation() const;
    // Rotational inertia about the centre of mass, kg*m^2 (0 while not simulated).
    [[nodiscard]] float inertia() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class PhysicsWorld;

    void markMassDirty();

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    size_t slot_ = 0;                   // place in the world's body list
    uint64_t syncedVersion_ = 0;        // transform version the body last matched
    std::vector<Collider*> colliders_;  // colliders making up this body's shape
    bool massDirty_ = false;
    bool following_ = false;  // carried to its transform by the world's velocity this step

    // Settings, kept while the body is out of the world.
    Vec2 velocity_{};
    float angularVelocity_ = 0;  // degrees per second
    float mass_ = 1;
    float gravityScale_ = 1;
    float linearDamping_ = 0;
    float angularDamping_ = 0;
    int group_ = 0;
    bool kinematic_ = false;
    bool bullet_ = false;
    bool freezeRotation_ = false;
};

}  // namespace engine

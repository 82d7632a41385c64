#pragma once
// The base of the 2D collider shapes (BoxCollider, CircleCollider, PolygonCollider). A
// collider gives shape to the nearest Rigidbody up its hierarchy (its own object's first);
// without one it is a static collider that follows its transform when moved. Shapes are
// in the object's space: position, rotation and scale (a negative x scale mirrors) of the
// object relative to its body all apply, and changes after creation are honoured.
//
// The collider's layer is its object's layer; which layers touch is the physics world's
// collision matrix. The component's enabled flag switches the shape on and off.

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
  public:
    ~Collider() override;

    // Shift of the shape in the object's space.
    [[nodiscard]] Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    // Coulomb friction (default 0.4) and restitution (default 0: no bounce).
    [[nodiscard]] float friction() const { return friction_; }
    void setFriction(float friction);
    [[nodiscard]] float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    // The rigid body this collider belongs to, or nullptr for a static collider.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;
    // Number of convex pieces in the world now (0 while off or degenerate).
    [[nodiscard]] size_t pieceCount() const { return fixtures_.size(); }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  protected:
    enum class Shape { Box, Circle, Polygon };
    explicit Collider(Shape shape) : shape_(shape) {}
    // Rebuild the pieces before the next physics step.
    void markShapeDirty() { shapeDirty_ = true; }

  private:
    friend class PhysicsWorld;

    Shape shape_;
    Vec2 offset_{};
    float friction_ = 0.4f;
    float bounciness_ = 0;

    PhysicsWorld* world_ = nullptr;
    size_t slot_ = 0;               // place in the world's collider list
    Rigidbody* body_ = nullptr;     // owner, when attached to a rigid body
    b2Body* staticBody_ = nullptr;  // own static body, when there is no rigid body
    std::vector<b2Fixture*> fixtures_;
    Affine2 builtPose_{};  // object space -> body space the pieces were built with
    uint64_t syncedVersion_ = 0;
    uint64_t chainKey_ = 0;  // which ancestors the owner was looked up through
    int layer_ = 0;
    bool shapeDirty_ = true;
    bool resolveDirty_ = true;
};

}  // namespace engine

#pragma once
// Pins its body to the connected body (or the world) at one point, free to turn: the
// limbs of a ragdoll, the links of a chain. Angles are degrees; the joint angle is this
// body's turn relative to the connected one since the joint was made, so limits should
// include 0.

#include "engine/Joint.h"
#include "engine/Math.h"

namespace engine {

class HingeJoint : public Joint {
  public:
    HingeJoint() : Joint(Kind::Hinge) {}

    using Joint::connectedBody;
    using Joint::setConnectedBody;

    // The pin in this object's space.
    [[nodiscard]] Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 anchor) {
        anchor_ = anchor;
        markDirty();
    }
    // The pin on the connected side is wherever the anchor is when the joint is made.

    [[nodiscard]] bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on) { useLimits_ = on; }
    [[nodiscard]] float lowerAngle() const { return lower_; }
    [[nodiscard]] float upperAngle() const { return upper_; }
    // Swapped if given the wrong way round.
    void setLimits(float lowerDegrees, float upperDegrees);

    // Current joint angle in degrees (0 while the joint is not active).
    [[nodiscard]] float jointAngle() const;

  private:
    friend class PhysicsWorld;
    Vec2 anchor_{};
    bool useLimits_ = false;
    float lower_ = 0;
    float upper_ = 0;
};

}  // namespace engine

#pragma once
// Pulls a point of its body towards a world target with a spring of `frequency` Hz and
// `dampingRatio`, never with more than `maxForce` newtons. The target can move every
// frame (the saw blades ride one up and down). Until a target is set it holds the anchor
// where it was when the joint was made.

#include "engine/Joint.h"
#include "engine/Math.h"

namespace engine {

class TargetJoint : public Joint {
  public:
    TargetJoint() : Joint(Kind::Target) {}

    [[nodiscard]] Vec2 target() const { return target_; }
    void setTarget(Vec2 worldPoint);
    // The pulled point in this object's space.
    [[nodiscard]] Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 anchor) {
        anchor_ = anchor;
        markDirty();
    }
    [[nodiscard]] float maxForce() const { return maxForce_; }
    void setMaxForce(float newtons) { maxForce_ = newtons > 0 ? newtons : 0; }
    [[nodiscard]] float frequency() const { return frequency_; }
    void setFrequency(float hertz) { frequency_ = hertz > 0 ? hertz : 0; }
    [[nodiscard]] float dampingRatio() const { return dampingRatio_; }
    void setDampingRatio(float ratio) { dampingRatio_ = ratio > 0 ? ratio : 0; }

  private:
    friend class PhysicsWorld;
    Vec2 target_{};
    Vec2 anchor_{};
    float maxForce_ = 1000;
    float frequency_ = 5;
    float dampingRatio_ = 1;
    bool targetSet_ = false;
};

}  // namespace engine

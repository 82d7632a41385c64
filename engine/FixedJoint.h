#pragma once
// Welds its body to the connected body, or to the world where it is when the joint is
// made. The hold on position is rigid; the hold on rotation springs at `frequency` Hz
// (0 = rigid) with `dampingRatio` (1 = no overshoot). A stuck arrow uses one.

#include "engine/Joint.h"

namespace engine {

class FixedJoint : public Joint {
  public:
    FixedJoint() : Joint(Kind::Fixed) {}

    using Joint::connectedBody;
    using Joint::setConnectedBody;

    [[nodiscard]] float frequency() const { return frequency_; }
    void setFrequency(float hertz) { frequency_ = hertz > 0 ? hertz : 0; }
    [[nodiscard]] float dampingRatio() const { return dampingRatio_; }
    void setDampingRatio(float ratio) { dampingRatio_ = ratio > 0 ? ratio : 0; }

  private:
    friend class PhysicsWorld;
    float frequency_ = 0;
    float dampingRatio_ = 0.7f;
};

}  // namespace engine

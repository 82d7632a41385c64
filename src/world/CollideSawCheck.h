#pragma once
// On a saw blade: an arrow (of either side) that touches the blade drops its flight and is
// flung off it, spinning. It does not stick in the blade and hurts no one; the arrows
// themselves leave a blade alone (see isBlade). Anything whose name lacks "Arrow" (a coin,
// a ragdoll part) is left to the physics.

#include "engine/Component.h"

namespace engine {
class GameObject;
}  // namespace engine

class CollideSawCheck : public engine::Component {
  public:
    // The push off the blade, newtons per unit of (away + up).
    static constexpr float kFling = 15;
    // The spin given, a torque drawn in [-kTorque, kTorque].
    static constexpr float kTorque = 10;

    // Whether `struck` is a blade: an arrow that hits it glances off instead of sticking.
    static bool isBlade(const engine::GameObject& struck);
    // Whether what an arrow struck is metal (a blade, the hanging chain and its weight),
    // for the sound of the strike; anything else it sticks in is wood.
    [[nodiscard]] static bool isMetal(const engine::GameObject& struck);

    void onCollisionBegin(const engine::Collision& collision) override;
};

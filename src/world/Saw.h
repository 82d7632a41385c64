#pragma once
// Rides its body up and down a vertical track with a target joint, between `height` below
// and `height` above where it started, and keeps its blade (child 0's body) spinning.
//
// Template contract: a Rigidbody and a TargetJoint on this object; child 0 carries the
// blade's Rigidbody.

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Rigidbody;
class TargetJoint;
}  // namespace engine

class Saw : public engine::Component {
  public:
    // The blade's spin, degrees per second.
    static constexpr float kSpin = 400;
    // The travel per frame is dt x step x kPace.
    static constexpr float kPace = 1.5f;

    float time = 0;    // offset of the track target from the start height
    float height = 8;  // half the travel
    float dt = 5;      // signed speed factor; its sign is the direction of travel
    engine::TargetJoint* targetJoint2D = nullptr;
    engine::Vec2 pos0{};  // centre of the track
    engine::Rigidbody* rigSaw = nullptr;

    // One step of a travel between -height and +height: the offset moves by
    // dt x step x kPace; one that passes a bound is put back on it and the direction turns,
    // however far it went past.
    static void travel(float& time, float& dt, float height, float step);

    void onStart() override;
    void onUpdate() override;
    // time, height, dt, pos0.
    void dump(nlohmann::json& out) const override;
};

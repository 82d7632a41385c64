#pragma once
// Rides two bodies up and down in opposition with two target joints: while one rises the
// other sinks by as much, mirrored about their start heights.
//
// Template contract: the template sets the two joints (each on a body of its own).

#include <array>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class TargetJoint;
}  // namespace engine

class Saw2 : public engine::Component {
  public:
    float time = 0;    // current offset
    float height = 6;  // half the travel
    float dt = 5;      // signed speed factor
    std::array<engine::TargetJoint*, 2> targetJoint2D{};
    engine::Vec2 pos1{};  // centre of joint 0's track
    engine::Vec2 pos2{};  // centre of joint 1's track

    void onStart() override;
    void onUpdate() override;
    // time, height, dt, pos1, pos2.
    void dump(nlohmann::json& out) const override;
};

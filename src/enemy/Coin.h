#pragma once
// A coin thrown out of a dead enemy: free under physics among the ramps for three
// seconds, then one second in a straight line to the coin counter, where it credits its
// value, plays the coin sound and goes back to the pool.
//
// Template contract: a Rigidbody and a collider on the root.

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sequence.h"

class Coin : public engine::Component {
  public:
    // Seconds free under physics, then seconds of the flight to the counter.
    static constexpr float kFreeSeconds = 3;
    static constexpr float kFlightSeconds = 1;

    int value = 10;

    // Sends the coin on its way to the counter. Called right after the spawn and throw.
    void moveToCanvasTextCoin();
    // The counter's place as a fraction of the canvas (its viewport position): `p` the
    // counter's local position under the canvas, `w` x `h` the canvas size.
    [[nodiscard]] static engine::Vec3 viewportTarget(engine::Vec3 p, float w, float h);

    void onEnable() override;
    // value, kinematic, flying.
    void dump(nlohmann::json& out) const override;

  private:
    engine::Sequence coMoveToTarget(engine::Vec3 target);

    bool flying_ = false;
};

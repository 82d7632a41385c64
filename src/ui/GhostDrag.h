#pragma once
// The tutorial's ghost of the gesture it asks for: a hand goes down on a ring, pulls back
// with a line behind it, lets go, and an arrow flies off the other way; over and over, on
// real time, so it plays while the world waits under the tutorial.

#include "engine/Component.h"
#include "engine/Math.h"

class GhostDrag : public engine::Component {
  public:
    // Canvas positions (under the component's object) where the finger goes down and where
    // the pull ends.
    engine::Vec2 touch{};
    engine::Vec2 pulled{};
    // The pieces, children of the component's object: the ring where the finger went down,
    // the hand, the line from the ring to the hand (a thin bar, its length along x), and the
    // arrow that flies off on the release.
    engine::GameObject* ring = nullptr;
    engine::GameObject* hand = nullptr;
    engine::GameObject* line = nullptr;
    engine::GameObject* arrow = nullptr;
    // Where the hand's fingertip is in the hand's picture, from its centre.
    engine::Vec2 fingertip{};
    // Seconds of one round of the gesture.
    static constexpr float kRound = 2.6f;

    // Poses the pieces at `t` seconds into a round.
    void pose(float t);
    [[nodiscard]] float phase() const { return t_; }

    void onEnable() override;
    void onUpdate() override;

  private:
    float t_ = 0;
};

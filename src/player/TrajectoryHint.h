#pragma once
// The first part of the arrow's path, drawn as dots while the player aims. Worked out from
// the shot's own launch rule (shot::launchForce on the nocked arrow, acting over one
// physics step) and integrated step by step as the physics world integrates a body in
// free flight, so the dots lie where the arrow then flies. Shown in full in the first
// levels, fading out over the next ones, and kept on by a setting.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Image;
}

class TrajectoryHint : public engine::Component {
  public:
    // A launch: where the body's origin starts, the one-step push, and the body and world
    // it flies in.
    struct Flight {
        engine::Vec2 start{};
        engine::Vec2 force{};    // newtons, over the first step
        float mass = 1;          // kilograms
        engine::Vec2 gravity{};  // the world's, units per second squared
        float gravityScale = 1;
        float damping = 0;   // linear damping per second
        float step = 0.02f;  // the physics step, seconds
    };
    // Where the body's origin is after each of the first `steps` physics steps: the velocity
    // takes the step's push and gravity, then the damping, and the position the new velocity.
    static void predict(const Flight& f, int steps, std::vector<engine::Vec2>& out);

    // Levels (0-based) with the hint in full, and the levels after them over which it fades.
    static constexpr int kFullLevels = 3;
    static constexpr int kFadeLevels = 2;
    // How strongly the hint shows in level `level`; `keepOn` is the setting.
    [[nodiscard]] static float levelOpacity(int level, bool keepOn);
    // Physics steps between two dots.
    static constexpr int kStepsPerDot = 3;

    // The dots, on the game screen's canvas; the first is the nearest the bow.
    std::vector<engine::Image*> dots;

    // Where the dots are now (world), empty while the hint is not drawn.
    [[nodiscard]] const std::vector<engine::Vec2>& shown() const { return shown_; }

    void onUpdate() override;
    void onDisable() override;

  private:
    void hide();
    std::vector<engine::Vec2> path_;
    std::vector<engine::Vec2> shown_;
    bool aimedBefore_ = false;
    bool keepOn_ = false;
};

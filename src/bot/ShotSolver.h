#pragma once
// Solves a shot the way the physics will fly it: the arrow leaves at a speed set by the
// draw, then every physics step its velocity takes the step's gravity (and damping) and its
// position the new velocity, as the physics engine integrates a body in free flight. The
// solver looks for the launch angle whose path brings the arrow's point across the
// target's x exactly at the target's height at that moment; the target may move (it is
// asked where it is after n steps).

#include <functional>
#include <optional>
#include <vector>

#include "engine/Math.h"

namespace bot {

// How an arrow flies.
struct Ballistics {
    engine::Vec2 gravity{0, -9.81f};  // units per second squared, the body's scale applied
    float step = 0.02f;               // the physics step, seconds
    float damping = 0;                // linear damping per second
    float pointAhead = 0;             // how far the point is ahead of the body's origin
    // The launch: a force `force` acting over one step on a body of `mass`.
    [[nodiscard]] float launchSpeed(float force, float mass) const {
        return mass > 0 ? force * step / mass : 0.0f;
    }
};

struct ShotPlan {
    float angle = 0;     // radians above the horizontal, toward the target's side
    int steps = 0;       // physics steps until the point reaches the target's x
    engine::Vec2 hit{};  // where the target is then
};

// What one solve leaves for the next of a like shot (same speed and arc, a frame later):
// the whole degree at whose end of the scan its bracket closed.
// Also whether no angle at all passed over the target (then neither arc reaches it).
struct SolveHint {
    static constexpr int kNone = -1000;
    int degree = kNone;
    bool nothingOver = false;
};

// Where the target is n steps after the launch, for every step a flight is followed
// (0..ShotSolver::kMaxSteps), and the lowest it goes from each step on: asked of `where`
// once, then read by every solve against that target.
struct TargetPath {
    std::vector<engine::Vec2> at;
    std::vector<float> lowest;
    void fill(const std::function<engine::Vec2(int steps)>& where);
};

class ShotSolver {
  public:
    explicit ShotSolver(Ballistics b) : b_(b) {}

    [[nodiscard]] const Ballistics& ballistics() const { return b_; }

    // The body's origin and velocity after `steps` steps from a launch at `from` with
    // velocity `v`.
    void fly(engine::Vec2& position, engine::Vec2& v, int steps) const;

    // The launch angle for `speed` from `from` to the moving target `targetAt(n)` (its
    // position n steps after the launch), on the low arc or the high one (lobbed over).
    // `towardPositiveX` says which way the shot goes. Nothing when the target is out of
    // reach at that speed. With a `hint`, the bracket the last like shot found is tried
    // before the scan, and the one found is left in it.
    [[nodiscard]] std::optional<ShotPlan> solve(
        engine::Vec2 from, float speed, bool towardPositiveX,
        const std::function<engine::Vec2(int steps)>& targetAt, bool highArc = false,
        SolveHint* hint = nullptr) const;
    // The same against a target path made once.
    [[nodiscard]] std::optional<ShotPlan> solve(engine::Vec2 from, float speed,
                                                bool towardPositiveX, const TargetPath& path,
                                                bool highArc = false,
                                                SolveHint* hint = nullptr) const;

    // Whether the point keeps out of everything `blocked(point, n)` says is in the way at
    // step n, over the first `steps` steps of a launch at `angle`.
    [[nodiscard]] bool pathClear(
        engine::Vec2 from, float speed, bool towardPositiveX, float angle, int steps,
        const std::function<bool(engine::Vec2 point, int n)>& blocked) const;

    // The height error (point minus target) where the point crosses the target's x, for
    // a launch at `angle`; nothing when the arrow never gets there (too short or falling
    // past the bottom). `steps` is the crossing step.
    [[nodiscard]] std::optional<float> heightError(
        engine::Vec2 from, float speed, bool towardPositiveX, float angle,
        const std::function<engine::Vec2(int steps)>& targetAt, int& steps,
        engine::Vec2& hit) const;

    // The longest flight the solver follows, in steps.
    static constexpr int kMaxSteps = 400;
    // How near the target's height a solved path passes, in units.
    static constexpr float kHeightTolerance = 1e-4f;

  private:
    Ballistics b_;
    // The target's path of a solve handed a function.
    mutable TargetPath path_;
};

}  // namespace bot

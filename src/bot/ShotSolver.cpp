#include "bot/ShotSolver.h"

#include <cmath>

namespace bot {

using engine::Vec2;

void ShotSolver::fly(Vec2& position, Vec2& v, int steps) const {
    const float h = b_.step;
    const float keep = 1.0f / (1.0f + h * b_.damping);
    for (int i = 0; i < steps; ++i) {
        v = (v + b_.gravity * h) * keep;
        position = position + v * h;
    }
}

std::optional<float> ShotSolver::heightError(Vec2 from, float speed, bool towardPositiveX,
                                             float angle,
                                             const std::function<Vec2(int)>& targetAt,
                                             int& steps, Vec2& hit) const {
    const float side = towardPositiveX ? 1.0f : -1.0f;
    Vec2 v{side * speed * std::cos(angle), speed * std::sin(angle)};
    Vec2 p = from;
    const float h = b_.step;
    const float keep = 1.0f / (1.0f + h * b_.damping);
    // The point rides ahead of the origin along the flight.
    const auto pointOf = [&](Vec2 at, Vec2 vel) {
        const float len = vel.length();
        return len > 0 ? at + vel * (b_.pointAhead / len) : at;
    };
    Vec2 prevPoint = pointOf(p, v);
    for (int n = 1; n <= kMaxSteps; ++n) {
        v = (v + b_.gravity * h) * keep;
        p = p + v * h;
        const Vec2 point = pointOf(p, v);
        const Vec2 target = targetAt(n);
        const float before = (target.x - prevPoint.x) * side;
        const float after = (target.x - point.x) * side;
        if (before >= 0 && after <= 0) {
            const float f = before - after > 0 ? before / (before - after) : 1.0f;
            const float y = prevPoint.y + (point.y - prevPoint.y) * f;
            steps = n;
            hit = target;
            return y - target.y;
        }
        // Falling, and already far below the target: it will not come back up.
        if (v.y < 0 && point.y < target.y - 60) return std::nullopt;
        prevPoint = point;
    }
    return std::nullopt;
}

std::optional<ShotPlan> ShotSolver::solve(Vec2 from, float speed, bool towardPositiveX,
                                          const std::function<Vec2(int)>& targetAt) const {
    // Scan up from a steep downward shot in whole degrees for the first angle whose path
    // passes over the target, then halve the bracket down to a hundredth of a degree.
    constexpr float kDeg = engine::kPi / 180.0f;
    int steps = 0;
    Vec2 hit;
    float low = -75 * kDeg;
    std::optional<float> lowError =
        heightError(from, speed, towardPositiveX, low, targetAt, steps, hit);
    for (int d = -74; d <= 80; ++d) {
        const float a = static_cast<float>(d) * kDeg;
        const auto e = heightError(from, speed, towardPositiveX, a, targetAt, steps, hit);
        if (e && *e >= 0 && lowError && *lowError < 0) {
            float hi = a;
            for (int i = 0; i < 24; ++i) {
                const float mid = 0.5f * (low + hi);
                const auto m = heightError(from, speed, towardPositiveX, mid, targetAt, steps, hit);
                if (!m || *m < 0) {
                    low = mid;
                } else {
                    hi = mid;
                }
            }
            ShotPlan plan;
            plan.angle = 0.5f * (low + hi);
            (void)heightError(from, speed, towardPositiveX, plan.angle, targetAt, plan.steps,
                              plan.hit);
            return plan;
        }
        low = a;
        lowError = e;
    }
    return std::nullopt;
}

}  // namespace bot

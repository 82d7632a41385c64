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
                                             float angle, const std::function<Vec2(int)>& targetAt,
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
                                          const std::function<Vec2(int)>& targetAt, bool highArc,
                                          SolveHint* hint) const {
    // Scan the angles in whole degrees, up from a steep downward shot for the low arc or
    // down from a steep upward one for the high arc, for the first pair whose paths pass
    // under and over the target; then halve that bracket down to a hundredth of a degree.
    constexpr float kDeg = engine::kPi / 180.0f;
    int steps = 0;
    Vec2 hit;
    const int first = highArc ? 85 : -75;
    const int last = highArc ? -75 : 85;
    const int dir = highArc ? -1 : 1;
    const auto errorAt = [&](int d) {
        return heightError(from, speed, towardPositiveX, static_cast<float>(d) * kDeg, targetAt,
                           steps, hit);
    };
    // Either way the path at the target's x climbs from below the target (or never getting
    // there) to above it as the scan goes on.
    const auto crosses = [](const std::optional<float>& before, const std::optional<float>& at) {
        return at && *at >= 0 && (!before || *before < 0);
    };
    // `under` is the end whose path passes below the target.
    const auto halve = [&](int d) {
        float under = static_cast<float>(d - dir) * kDeg;
        float over = static_cast<float>(d) * kDeg;
        for (int i = 0; i < 24; ++i) {
            const float mid = 0.5f * (under + over);
            const auto m = heightError(from, speed, towardPositiveX, mid, targetAt, steps, hit);
            if (!m || *m < 0) {
                under = mid;
            } else {
                over = mid;
            }
        }
        ShotPlan plan;
        plan.angle = 0.5f * (under + over);
        (void)heightError(from, speed, towardPositiveX, plan.angle, targetAt, plan.steps, plan.hit);
        if (hint) hint->degree = d;
        return plan;
    };
    // The pair the last like shot crossed between, when it still does: the path at the
    // target's x climbs steadily with the angle on either arc, so it is the pair the scan
    // would come to first.
    if (hint && hint->degree != SolveHint::kNone) {
        const int d = hint->degree;
        const bool inScan = highArc ? (d < first && d >= last) : (d > first && d <= last);
        if (inScan && crosses(errorAt(d - dir), errorAt(d))) return halve(d);
    }
    std::optional<float> prevError = errorAt(first);
    for (int d = first + dir; d != last + dir; d += dir) {
        const auto e = errorAt(d);
        if (crosses(prevError, e)) return halve(d);
        prevError = e;
    }
    if (hint) hint->degree = SolveHint::kNone;
    return std::nullopt;
}

bool ShotSolver::pathClear(Vec2 from, float speed, bool towardPositiveX, float angle, int steps,
                           const std::function<bool(Vec2, int)>& blocked) const {
    const float side = towardPositiveX ? 1.0f : -1.0f;
    Vec2 v{side * speed * std::cos(angle), speed * std::sin(angle)};
    Vec2 p = from;
    const float h = b_.step;
    const float keep = 1.0f / (1.0f + h * b_.damping);
    for (int n = 1; n <= steps; ++n) {
        v = (v + b_.gravity * h) * keep;
        p = p + v * h;
        const float len = v.length();
        const Vec2 point = len > 0 ? p + v * (b_.pointAhead / len) : p;
        if (blocked(point, n)) return false;
    }
    return true;
}

}  // namespace bot

#include "bot/ShotSolver.h"

#include <algorithm>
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

namespace {

// The height error of a launch at `angle` (see ShotSolver::heightError), the target's place
// after n steps read from `targetAt`.
// `lowest(n)`, when given, is the lowest the target goes from step n on: a path falling below
// it can only pass under the target, and its error is then left out (nothing), which a solve
// takes as it takes any path passing under.
template <typename At>
std::optional<float> errorOf(const Ballistics& b, Vec2 from, float speed, bool towardPositiveX,
                             float angle, At&& targetAt, int& steps, Vec2& hit,
                             const std::vector<float>* lowest = nullptr) {
    const float side = towardPositiveX ? 1.0f : -1.0f;
    Vec2 v{side * speed * std::cos(angle), speed * std::sin(angle)};
    Vec2 p = from;
    const float h = b.step;
    const float keep = 1.0f / (1.0f + h * b.damping);
    // The point rides ahead of the origin along the flight.
    const auto pointOf = [&](Vec2 at, Vec2 vel) {
        const float len = vel.length();
        return len > 0 ? at + vel * (b.pointAhead / len) : at;
    };
    Vec2 prevPoint = pointOf(p, v);
    for (int n = 1; n <= ShotSolver::kMaxSteps; ++n) {
        v = (v + b.gravity * h) * keep;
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
        // Falling (the point only goes lower from here), and below all the target has left.
        if (lowest && v.y < 0 && point.y < (*lowest)[static_cast<size_t>(n)]) return std::nullopt;
        prevPoint = point;
    }
    return std::nullopt;
}

}  // namespace

std::optional<float> ShotSolver::heightError(Vec2 from, float speed, bool towardPositiveX,
                                             float angle, const std::function<Vec2(int)>& targetAt,
                                             int& steps, Vec2& hit) const {
    return errorOf(b_, from, speed, towardPositiveX, angle, targetAt, steps, hit);
}

void TargetPath::fill(const std::function<Vec2(int)>& where) {
    const auto count = static_cast<size_t>(ShotSolver::kMaxSteps) + 1;
    at.resize(count);
    lowest.resize(count);
    for (size_t n = 0; n < count; ++n) at[n] = where(static_cast<int>(n));
    float low = at.back().y;
    for (size_t n = count; n-- > 0;) {
        low = std::min(low, at[n].y);
        lowest[n] = low;
    }
}

std::optional<ShotPlan> ShotSolver::solve(Vec2 from, float speed, bool towardPositiveX,
                                          const std::function<Vec2(int)>& targetAt, bool highArc,
                                          SolveHint* hint) const {
    path_.fill(targetAt);
    return solve(from, speed, towardPositiveX, path_, highArc, hint);
}

std::optional<ShotPlan> ShotSolver::solve(Vec2 from, float speed, bool towardPositiveX,
                                          const TargetPath& path, bool highArc,
                                          SolveHint* hint) const {
    // Scan the angles in whole degrees, up from a steep downward shot for the low arc or
    // down from a steep upward one for the high arc, for the first pair whose paths pass
    // under and over the target; then close in on the crossing inside that bracket.
    constexpr float kDeg = engine::kPi / 180.0f;
    int steps = 0;
    Vec2 hit;
    const int first = highArc ? 85 : -75;
    const int last = highArc ? -75 : 85;
    const int dir = highArc ? -1 : 1;
    const auto at = [&path](int n) { return path.at[static_cast<size_t>(n)]; };
    const auto errorAtAngle = [&](float angle, int& s, Vec2& h) {
        return errorOf(b_, from, speed, towardPositiveX, angle, at, s, h, &path.lowest);
    };
    const auto exactError = [&](int d) {
        return errorOf(b_, from, speed, towardPositiveX, static_cast<float>(d) * kDeg, at, steps,
                       hit);
    };
    const auto errorAt = [&](int d) {
        return errorAtAngle(static_cast<float>(d) * kDeg, steps, hit);
    };
    // Either way the path at the target's x climbs from below the target (or never getting
    // there) to above it as the scan goes on.
    const auto crosses = [](const std::optional<float>& before, const std::optional<float>& now) {
        return now && *now >= 0 && (!before || *before < 0);
    };
    // `under` is the end whose path passes below the target (or never gets there), `over`
    // the one above it. False position (the line between the two ends' errors), the end
    // that stays put twice running weighed half, halving while the lower end has no
    // error: a few paths to a crossing within a tenth of a millimetre.
    const auto closeIn = [&](int d, std::optional<float> underError, float overError) {
        float under = static_cast<float>(d - dir) * kDeg;
        float over = static_cast<float>(d) * kDeg;
        ShotPlan plan;
        plan.angle = over;
        int stayed = 0;  // which end stayed put last time: -1 under, +1 over
        for (int i = 0; i < 60; ++i) {
            float mid = 0.5f * (under + over);
            if (underError) {
                const float f = over - overError * (over - under) / (overError - *underError);
                if ((f - under) * (f - over) < 0) mid = f;
            }
            if (mid == under || mid == over) break;
            int s = 0;
            Vec2 h;
            const auto m = errorOf(b_, from, speed, towardPositiveX, mid, at, s, h);
            if (m && std::fabs(*m) < kHeightTolerance) {
                plan.angle = mid;
                break;
            }
            if (!m || *m < 0) {
                under = mid;
                underError = m;
                if (stayed == 1) overError *= 0.5f;
                stayed = 1;
            } else {
                over = mid;
                overError = *m;
                if (stayed == -1 && underError) *underError *= 0.5f;
                stayed = -1;
            }
            plan.angle = 0.5f * (under + over);
            if (std::fabs(over - under) < 1e-6f) break;
        }
        (void)errorOf(b_, from, speed, towardPositiveX, plan.angle, at, plan.steps, plan.hit);
        if (hint) hint->degree = d;
        return plan;
    };
    // The pair the last like shot crossed between, when it still does: the path at the
    // target's x climbs steadily with the angle on either arc, so it is the pair the scan
    // would come to first.
    if (hint) hint->nothingOver = false;
    if (hint && hint->degree != SolveHint::kNone) {
        const int d = hint->degree;
        const bool inScan = highArc ? (d < first && d >= last) : (d > first && d <= last);
        if (inScan) {
            const auto below = errorAt(d - dir);
            const auto above = errorAt(d);
            if (crosses(below, above)) {
                return closeIn(d, below ? below : exactError(d - dir), *above);
            }
        }
    }
    std::optional<float> prevError = errorAt(first);
    bool anyOver = prevError && *prevError >= 0;
    for (int d = first + dir; d != last + dir; d += dir) {
        const auto e = errorAt(d);
        if (crosses(prevError, e)) {
            // The lower end's own error, if the scan left it out, for the closing in.
            if (!prevError) prevError = exactError(d - dir);
            return closeIn(d, prevError, *e);
        }
        anyOver = anyOver || (e && *e >= 0);
        prevError = e;
    }
    // No angle passes over the target: none does on the other arc either.
    if (hint) hint->nothingOver = !anyOver;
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

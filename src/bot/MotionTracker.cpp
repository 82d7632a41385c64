#include "bot/MotionTracker.h"

#include <algorithm>
#include <cmath>

namespace bot {

namespace {

// Least squares of the heights on (1, cos wt, sin wt) for one frequency w; the residual sum
// of squares, or a huge one when the system is singular.
struct Fit3 {
    double c = 0, a = 0, b = 0, rss = 1e300;
};

// The frequencies of the coarse search, radians per second: two percent apart.
const std::vector<double>& coarseGrid() {
    static const std::vector<double> grid = [] {
        std::vector<double> g;
        for (double w = 0.3; w <= 6.0; w *= 1.02) g.push_back(w);
        return g;
    }();
    return grid;
}

Fit3 swingFit(const MotionTracker::Sightings& s, double w) {
    // cos and sin of w t for every sighting, by turning a unit vector one step at a time from
    // the last sighting back: one sin and cos per frequency in place of one per sighting.
    const double turnC = std::cos(w * s.step), turnS = std::sin(w * s.step);
    double cw = 1, sw = 0;
    int64_t at = 0;
    double sc = 0, ss = 0, scc = 0, scs = 0, sss = 0, syc = 0, sys = 0;
    for (size_t i = s.back.size(); i-- > 0;) {
        for (; at > s.back[i]; --at) {
            const double c = cw * turnC + sw * turnS;
            sw = sw * turnC - cw * turnS;
            cw = c;
        }
        const double y = s.y[i];
        sc += cw;
        ss += sw;
        scc += cw * cw;
        scs += cw * sw;
        sss += sw * sw;
        syc += y * cw;
        sys += y * sw;
    }
    double m[3][4] = {
        {static_cast<double>(s.back.size()), sc, ss, 0}, {sc, scc, scs, syc}, {ss, scs, sss, sys}};
    // Gauss-Jordan with partial pivoting.
    for (int col = 0; col < 3; ++col) {
        int piv = col;
        for (int r = col + 1; r < 3; ++r) {
            if (std::fabs(m[r][col]) > std::fabs(m[piv][col])) piv = r;
        }
        if (std::fabs(m[piv][col]) < 1e-12) return {};
        for (int k = 0; k < 4; ++k) std::swap(m[col][k], m[piv][k]);
        for (int r = 0; r < 3; ++r) {
            if (r == col) continue;
            const double q = m[r][col] / m[col][col];
            for (int k = col; k < 4; ++k) m[r][k] -= q * m[col][k];
        }
    }
    Fit3 out;
    out.c = m[0][3] / m[0][0];
    out.a = m[1][3] / m[1][1];
    out.b = m[2][3] / m[2][2];
    // For the least-squares solution the misfit is y.y less the fit's share of it.
    out.rss = std::max(0.0, s.yy - (out.a * syc + out.b * sys));
    out.c += s.mean;
    return out;
}

}  // namespace

void MotionTracker::clear() {
    steps_.clear();
    heights_.clear();
    stale_ = true;
    swingCoarse_ = kNoSwing;
}

void MotionTracker::observe(int64_t step, float y) {
    if (!steps_.empty() && step <= steps_.back()) return;
    if (steps_.size() >= kKept) {
        steps_.erase(steps_.begin());
        heights_.erase(heights_.begin());
    }
    steps_.push_back(step);
    heights_.push_back(y);
    stale_ = true;
}

void MotionTracker::refit() const {
    stale_ = false;
    kind_ = 0;
    v_ = 0;
    if (steps_.empty()) {
        c_ = 0;
        return;
    }
    t0_ = static_cast<double>(steps_.back()) * stepSeconds;
    c_ = heights_.back();
    const size_t n = steps_.size();
    std::vector<double>& t = times_;
    t.resize(n);
    double lo = heights_[0], hi = heights_[0];
    for (size_t i = 0; i < n; ++i) {
        t[i] = static_cast<double>(steps_[i]) * stepSeconds - t0_;
        lo = std::fmin(lo, heights_[i]);
        hi = std::fmax(hi, heights_[i]);
    }
    // Standing: it has not moved by more than a hair.
    if (hi - lo < 1e-3 || n < 4) return;
    // Steady motion: a straight line through the sightings since `since` seconds ago;
    // its rms misfit.
    const auto steady = [&](double since, double& c, double& v) {
        double st = 0, sy = 0, stt = 0, sty = 0, k = 0;
        for (size_t i = 0; i < n; ++i) {
            if (t[i] < since) continue;
            st += t[i];
            sy += heights_[i];
            stt += t[i] * t[i];
            sty += t[i] * heights_[i];
            k += 1;
        }
        const double det = k * stt - st * st;
        if (k < 2 || det <= 1e-12) return 1e300;
        v = (k * sty - st * sy) / det;
        c = (sy - v * st) / k;  // the height at t = 0 (the last sighting)
        double rss = 0;
        for (size_t i = 0; i < n; ++i) {
            if (t[i] < since) continue;
            const double e = c + v * t[i] - heights_[i];
            rss += e * e;
        }
        return std::sqrt(rss / k);
    };
    double c = 0, v = 0;
    if (steady(-1e9, c, v) < 0.01) {
        kind_ = 1;
        c_ = c;
        v_ = v;
        return;
    }
    // Otherwise the latest half second, unless a swing explains it all.
    if (steady(-0.5, c, v) < 1e299) {
        kind_ = 1;
        c_ = c;
        v_ = v;
    }
    // Swinging: needs a good share of a swing seen.
    if (t.front() > -1.0) return;
    Sightings& seen = seen_;
    seen.step = stepSeconds;
    seen.back.resize(n);
    seen.y.resize(n);
    seen.mean = 0;
    seen.yy = 0;
    for (size_t i = 0; i < n; ++i) seen.mean += heights_[i];
    seen.mean /= static_cast<double>(n);
    for (size_t i = 0; i < n; ++i) {
        seen.back[i] = steps_[i] - steps_.back();
        seen.y[i] = heights_[i] - seen.mean;
        seen.yy += seen.y[i] * seen.y[i];
    }
    // The coarse search runs over every frequency from a slow swing to a quick one. A swing
    // found before moves little from one sighting to the next: then only the few around
    // its last place are tried, and they stand for the whole search when the best of them
    // lies inside them.
    const std::vector<double>& grid = coarseGrid();
    Fit3 best;
    const auto bestOf = [&](size_t from, size_t to) {
        size_t at = from;
        for (size_t k = from; k < to; ++k) {
            const Fit3 f = swingFit(seen, grid[k]);
            if (f.rss < best.rss) {
                best = f;
                at = k;
            }
        }
        return at;
    };
    size_t coarse = kNoSwing;
    if (swingCoarse_ < grid.size()) {
        constexpr size_t kAround = 2;
        const size_t from = swingCoarse_ > kAround ? swingCoarse_ - kAround : 0;
        const size_t to = std::min(grid.size(), swingCoarse_ + kAround + 1);
        const size_t at = bestOf(from, to);
        if ((at > from || from == 0) && (at + 1 < to || to == grid.size())) coarse = at;
    }
    if (coarse == kNoSwing) {
        best = {};
        coarse = bestOf(0, grid.size());
    }
    swingCoarse_ = kNoSwing;
    double bestW = grid[coarse];
    // Refine the frequency around the best one.
    for (double w = bestW * 0.98; w <= bestW * 1.02; w += bestW * 0.001) {
        const Fit3 f = swingFit(seen, w);
        if (f.rss < best.rss) {
            best = f;
            bestW = w;
        }
    }
    // It must explain the sightings to within a few hundredths of a unit.
    const double rms = std::sqrt(best.rss / static_cast<double>(n));
    if (rms < 0.02) {
        kind_ = 2;
        c_ = best.c;
        a_ = best.a;
        b_ = best.b;
        w_ = bestW;
        swingCoarse_ = coarse;
    }
}

float MotionTracker::predict(int ahead) const {
    if (stale_) refit();
    const double t = static_cast<double>(ahead) * stepSeconds;
    switch (kind_) {
        case 1:
            return static_cast<float>(c_ + v_ * t);
        case 2:
            return static_cast<float>(c_ + a_ * std::cos(w_ * t) + b_ * std::sin(w_ * t));
        default:
            return static_cast<float>(c_);
    }
}

}  // namespace bot

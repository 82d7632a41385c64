#include "bot/MotionTracker.h"

#include <cmath>

namespace bot {

namespace {

// Least squares of y on (1, f(t), g(t)); the residual sum of squares, or a huge one when the
// system is singular.
struct Fit3 {
    double c = 0, a = 0, b = 0, rss = 1e300;
};

template <typename F, typename G>
Fit3 fit3(const std::vector<double>& t, const std::vector<float>& y, F f, G g) {
    double m[3][4] = {};
    for (size_t i = 0; i < t.size(); ++i) {
        const double r[3] = {1.0, f(t[i]), g(t[i])};
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k) m[j][k] += r[j] * r[k];
            m[j][3] += r[j] * y[i];
        }
    }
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
    out.rss = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const double e = out.c + out.a * f(t[i]) + out.b * g(t[i]) - y[i];
        out.rss += e * e;
    }
    return out;
}

}  // namespace

void MotionTracker::clear() {
    steps_.clear();
    heights_.clear();
    stale_ = true;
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
    std::vector<double> t(n);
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
    Fit3 best;
    double bestW = 0;
    for (double w = 0.3; w <= 6.0; w *= 1.02) {
        const Fit3 f = fit3(
            t, heights_, [w](double x) { return std::cos(w * x); },
            [w](double x) { return std::sin(w * x); });
        if (f.rss < best.rss) {
            best = f;
            bestW = w;
        }
    }
    // Refine the frequency around the best one.
    for (double w = bestW * 0.98; w <= bestW * 1.02; w += bestW * 0.001) {
        const Fit3 f = fit3(
            t, heights_, [w](double x) { return std::cos(w * x); },
            [w](double x) { return std::sin(w * x); });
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

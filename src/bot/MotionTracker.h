#pragma once
// Where a target that bobs, drifts or stands still will be: it keeps the heights it was
// seen at, by physics step, and fits the simplest of three motions that explains them:
// standing, moving steadily, or swinging up and down like a weight on a spring (the
// frequency found by a search, the centre and amplitude by least squares).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bot {

class MotionTracker {
  public:
    // Forgets what was seen (a new target).
    void clear();
    // The target was at height `y` after physics step `step`. A step seen again replaces
    // nothing (the first sighting of a step counts).
    void observe(int64_t step, float y);
    // The height `ahead` physics steps after the last sighting.
    [[nodiscard]] float predict(int ahead) const;
    [[nodiscard]] size_t samples() const { return steps_.size(); }

    // Seconds per physics step (the frequency search is in radians per second).
    float stepSeconds = 0.02f;
    // Sightings kept: four seconds of steps.
    static constexpr size_t kKept = 200;

  private:
    void refit() const;

    std::vector<int64_t> steps_;
    std::vector<float> heights_;
    // The fit, redone when a sighting came in since.
    mutable bool stale_ = true;
    mutable int kind_ = 0;  // 0 standing, 1 steady, 2 swinging
    mutable double c_ = 0, a_ = 0, b_ = 0, w_ = 0, v_ = 0;
    mutable double t0_ = 0;
    // Where in the coarse frequency search the last swing fitted to this target was found.
    static constexpr size_t kNoSwing = static_cast<size_t>(-1);
    mutable size_t swingCoarse_ = kNoSwing;

  public:
    // The sightings as the swing fits read them: each one's steps before the last (zero or
    // less), its height less their mean, the sum of those squared, the step in seconds.
    struct Sightings {
        std::vector<int64_t> back;
        std::vector<double> y;
        double mean = 0, yy = 0, step = 0;
    };

  private:
    // Room the fits reuse from one to the next.
    mutable std::vector<double> times_;
    mutable Sightings seen_;
};

}  // namespace bot

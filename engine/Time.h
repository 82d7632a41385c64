#pragma once
// Game time: the frame step, the fixed physics step, the time scale and the clocks the
// timed sequences wait on. The runtime advances it; everything else reads it.

#include <cstdint>

namespace engine {

class Time {
  public:
    // Game seconds of the current frame, or the physics step while a physics step runs.
    [[nodiscard]] float deltaTime() const { return inPhysics_ ? fixedDeltaTime_ : deltaTime_; }
    // The same as deltaTime: the length of the current frame (or physics) step.
    [[nodiscard]] float frameStep() const { return deltaTime(); }
    // Real seconds of the current frame (ignores the time scale).
    [[nodiscard]] float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Length of one physics step in game seconds (default 0.02).
    [[nodiscard]] float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float seconds);

    [[nodiscard]] float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    // Game seconds since the runtime started.
    [[nodiscard]] double time() const { return time_; }
    // Real seconds since the runtime started.
    [[nodiscard]] double realtime() const { return realtime_; }
    [[nodiscard]] int64_t frameCount() const { return frameCount_; }
    [[nodiscard]] int64_t physicsStepCount() const { return physicsSteps_; }

    // Frames per second the windowed loop aims for (0 = as fast as vsync allows).
    int targetFrameRate = 60;
    // A frame longer than this (a stall, a debugger break) counts as this long.
    float maximumDeltaTime = 0.1f;
    // At most this many physics steps catch up in one frame.
    int maxPhysicsStepsPerFrame = 8;

  private:
    friend class Runtime;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1;
    double time_ = 0;
    double realtime_ = 0;
    double physicsAccumulator_ = 0;
    int64_t frameCount_ = 0;
    int64_t physicsSteps_ = 0;
    bool inPhysics_ = false;
};

}  // namespace engine

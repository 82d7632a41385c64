#pragma once
// A clock set to a given local time when the run starts that then runs on with the
// runtime's real seconds, so a headless run started at a pinned time is the same run every
// time (the frame steps are fixed there).

#include "engine/Clock.h"

namespace engine {

class Time;

class RunningClock final : public Clock {
  public:
    // `time` must outlive the clock (the runtime owns both).
    RunningClock(DateTime start, const Time& time);
    // The start plus the whole real seconds the runtime has run.
    [[nodiscard]] DateTime now() const override;

  private:
    DateTime start_;
    const Time& time_;
};

}  // namespace engine

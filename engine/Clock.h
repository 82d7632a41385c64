#pragma once
// Local date and time behind an injectable clock, so tests can pin "now".

#include <compare>

namespace engine {

// A local calendar date and wall-clock time (no time zone; the device's local time).
struct DateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    auto operator<=>(const DateTime&) const = default;
};

class Clock {
  public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual DateTime now() const = 0;
};

// The machine's local time.
class SystemClock final : public Clock {
  public:
    [[nodiscard]] DateTime now() const override;
};

// A clock that says what it is told; for tests and scripted runs.
class FixedClock final : public Clock {
  public:
    explicit FixedClock(DateTime t = {}) : now_(t) {}
    [[nodiscard]] DateTime now() const override { return now_; }
    void set(DateTime t) { now_ = t; }

  private:
    DateTime now_;
};

}  // namespace engine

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

// The latest moment a clock gives and a saved date holds: the readers take four-digit
// years, so a clock run past it stays there.
inline constexpr DateTime kLatestDateTime{9999, 12, 31, 23, 59, 59};

class Clock {
  public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual DateTime now() const = 0;
    // The same moment in UTC, which does not move when the device changes time zone: what
    // saved cooldowns are kept in. A clock without a zone (fixed, pinned) is its own UTC.
    [[nodiscard]] virtual DateTime utcNow() const { return now(); }
    // A local time of this clock's zone as UTC (times saved as local by earlier versions).
    [[nodiscard]] virtual DateTime utcOf(const DateTime& local) const { return local; }
};

// The machine's local time.
class SystemClock final : public Clock {
  public:
    [[nodiscard]] DateTime now() const override;
    [[nodiscard]] DateTime utcNow() const override;
    [[nodiscard]] DateTime utcOf(const DateTime& local) const override;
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

#pragma once
// Calendar arithmetic on local wall-clock DateTime values: validity, days since an epoch,
// adding time, differences and the day of the week. Pure functions, no time zones.
//
// Wall-clock arithmetic treats every day as 86400 seconds, so a span across a daylight
// saving change is off by that change; the game's cooldowns and gift weeks accept this.
// Fields out of range carry over when a value goes through the arithmetic (31 April 10:00
// plus zero seconds is 1 May 10:00; month 13 of 2023 is January 2024).

#include <cstdint>

#include "engine/Clock.h"

namespace engine {

[[nodiscard]] bool isLeapYear(int year);
// Days in `month` (1..12) of `year`; 0 for a month outside 1..12.
[[nodiscard]] int daysInMonth(int year, int month);
// True when every field is in range: month 1..12, day 1..daysInMonth, hour 0..23,
// minute 0..59, second 0..59 (no leap seconds). Any year is accepted.
[[nodiscard]] bool isValid(const DateTime& t);

// Days from 1 January 1970 to the given date (proleptic Gregorian); negative before it.
[[nodiscard]] int64_t daysFromCivil(int year, int month, int day);
// The date `days` after 1 January 1970, at midnight.
[[nodiscard]] DateTime civilFromDays(int64_t days);

// Seconds from 1970-01-01 00:00:00 to `t`, both read as wall-clock times.
[[nodiscard]] int64_t toEpochSeconds(const DateTime& t);
[[nodiscard]] DateTime fromEpochSeconds(int64_t seconds);

[[nodiscard]] DateTime addDays(const DateTime& t, int64_t days);
[[nodiscard]] DateTime addSeconds(const DateTime& t, int64_t seconds);

// to - from, in seconds.
[[nodiscard]] int64_t secondsBetween(const DateTime& from, const DateTime& to);
// to - from in whole days, truncated toward zero: 23:59:59 short of a day is 0, and
// -1.5 days is -1.
[[nodiscard]] int64_t daysBetween(const DateTime& from, const DateTime& to);

// 0 = Sunday, 1 = Monday ... 6 = Saturday.
[[nodiscard]] int dayOfWeek(const DateTime& t);

}  // namespace engine

/*
 * Converts dates to a day count from 1 January 1970 and back, and builds the other arithmetic on
 * that pair. Adding time goes through epoch seconds and back, which is what carries out-of-range
 * fields over. Splitting uses floored division, so moments before 1970 still get a time of day
 * that isn't negative.
 */
#include "engine/Calendar.h"

namespace engine {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Division and remainder rounding toward negative infinity.
constexpr int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    // C++ truncates toward zero, so an inexact quotient of operands with opposite signs is lowered
    // by one: -1 / 86400 gives 0, floored to -1.
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
constexpr int64_t floorMod(int64_t a, int64_t b) {
    return a - floorDiv(a, b) * b;
}

}  // namespace

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Guards the table index below.
    if (month < 1 || month > 12) return 0;
    if (month == 2 && isLeapYear(year)) return 29;
    return kDays[month - 1];
}

bool isValid(const DateTime& t) {
    return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= daysInMonth(t.year, t.month) &&
           t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
           t.second <= 59;
}

// The era-based conversion: a 400-year era has a fixed 146097 days, and counting the year
// from March puts the leap day last, so the day of the year is a simple linear formula.
int64_t daysFromCivil(int year, int month, int day) {
    // Months outside 1..12 carry into the year; days carry linearly.
    int64_t y = static_cast<int64_t>(year) + floorDiv(month - 1, 12);
    // Month 13 of 2023: floorDiv(12, 12) adds a year and floorMod(12, 12) + 1 gives month 1 of
    // 2024.
    const int64_t m = floorMod(month - 1, 12) + 1;
    // January and February belong to the March-based year that began the year before.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;                            // [0, 399]
    // March to July is 153 days in five months, a pattern that repeats: April gives (153 + 2) / 5
    // = 31 and May 308 / 5 = 61.
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5;  // [0, 365], day 1
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;    // [0, 146096]
    // 719468 is the number of days from 1 March of year 0 to 1 January 1970. The day is added last
    // and unchecked, so 31 April (31 + 30) equals 1 May (61 + 0).
    return era * 146097 + doe - 719468 + (static_cast<int64_t>(day) - 1);
}

DateTime civilFromDays(int64_t days) {
    const int64_t z = days + 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;                                       // [0, 146096]
    // Removes the leap days before dividing by 365. The last term holds the era's final day,
    // 146096, in year 399; without it the result would be 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
    // Inverts the month formula, counting from March: day 30 gives 152 / 153 = 0, day 31 gives 157
    // / 153 = 1, April.
    const int64_t mp = (5 * doy + 2) / 153;                                     // [0, 11]
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;                             // [1, 31]
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;                                // [1, 12]
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    DateTime t;
    t.year = static_cast<int>(y);
    t.month = static_cast<int>(m);
    t.day = static_cast<int>(d);
    return t;
}

int64_t toEpochSeconds(const DateTime& t) {
    return daysFromCivil(t.year, t.month, t.day) * kSecondsPerDay +
           static_cast<int64_t>(t.hour) * 3600 + static_cast<int64_t>(t.minute) * 60 + t.second;
}

DateTime fromEpochSeconds(int64_t seconds) {
    DateTime t = civilFromDays(floorDiv(seconds, kSecondsPerDay));
    // For -1 second the day is -1 and the rest 86399, so the result is 31 December 1969, 23:59:59.
    const int64_t rest = floorMod(seconds, kSecondsPerDay);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

DateTime addDays(const DateTime& t, int64_t days) {
    return addSeconds(t, days * kSecondsPerDay);
}

DateTime addSeconds(const DateTime& t, int64_t seconds) {
    return fromEpochSeconds(toEpochSeconds(t) + seconds);
}

int64_t secondsBetween(const DateTime& from, const DateTime& to) {
    return toEpochSeconds(to) - toEpochSeconds(from);
}

int64_t daysBetween(const DateTime& from, const DateTime& to) {
    return secondsBetween(from, to) / kSecondsPerDay;  // C++ division truncates toward zero
}

// The floored remainder keeps earlier dates in 0..6: day -5 gives floorMod(-1, 7) = 6, a Saturday.
int dayOfWeek(const DateTime& t) {
    // 1 January 1970 was a Thursday (4).
    return static_cast<int>(floorMod(daysFromCivil(t.year, t.month, t.day) + 4, 7));
}

}  // namespace engine

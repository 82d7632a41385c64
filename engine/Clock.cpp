/*
 * Reads the system time as local or UTC calendar fields, capping each reading at kLatestDateTime.
 */
#include "engine/Clock.h"

#include <algorithm>
#include <ctime>

namespace engine {

namespace {

DateTime fromTm(const std::tm& tm) {
    // std::tm counts years from 1900 and months from 0. DateTime compares from year down to
    // second, so std::min picks the earlier moment.
    return std::min(
        DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec},
        kLatestDateTime);
}

}  // namespace

DateTime SystemClock::now() const {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return fromTm(tm);
}

DateTime SystemClock::utcNow() const {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return fromTm(tm);
}

DateTime SystemClock::utcOf(const DateTime& local) const {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;  // whatever the zone's rule was on that day
    const std::time_t t = std::mktime(&tm);
    // When mktime reports failure, the local time is returned unconverted.
    if (t == static_cast<std::time_t>(-1)) return local;
    std::tm utc{};
    gmtime_r(&t, &utc);
    return fromTm(utc);
}

}  // namespace engine

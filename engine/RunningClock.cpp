#include "engine/RunningClock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Calendar.h"
#include "engine/Time.h"

namespace engine {

RunningClock::RunningClock(DateTime start, const Time& time) : start_(start), time_(time) {}

DateTime RunningClock::now() const {
    // Never past the latest date the readers take (a clock started on 31 December 9999).
    return std::min(addSeconds(start_, static_cast<int64_t>(std::floor(time_.realtime()))),
                    kLatestDateTime);
}

}  // namespace engine

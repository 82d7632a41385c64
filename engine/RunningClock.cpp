#include "engine/RunningClock.h"

#include <cmath>
#include <cstdint>

#include "engine/Calendar.h"
#include "engine/Time.h"

namespace engine {

RunningClock::RunningClock(DateTime start, const Time& time) : start_(start), time_(time) {}

DateTime RunningClock::now() const {
    return addSeconds(start_, static_cast<int64_t>(std::floor(time_.realtime())));
}

}  // namespace engine

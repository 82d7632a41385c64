/*
 * Turns the option's text into a start time while the command line is parsed, and later installs a
 * clock running from it. The two steps meet in the caller's optional, which has to be filled
 * before startClockAt is called with its value.
 */
#include "content/ClockOption.h"

#include <memory>

#include "engine/DateFormat.h"
#include "engine/RunningClock.h"
#include "engine/Runtime.h"

namespace content {

std::optional<engine::DateTime> parseClockOption(std::string_view value, std::string& error) {
    for (std::string_view pattern : {"yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm", "yyyy-MM-dd"}) {
        if (auto t = engine::parseDateTime(value, pattern)) {
            // Clears any message left in the caller's string by an earlier failure.
            error.clear();
            return t;
        }
    }
    error = "--clock wants a local date and time such as 2027-01-06T10:00:00, not \"" +
            std::string(value) + "\"";
    return std::nullopt;
}

void startClockAt(engine::Runtime& runtime, const engine::DateTime& start) {
    runtime.setClock(std::make_shared<engine::RunningClock>(start, runtime.time()));
}

engine::AppFlag clockFlag(std::optional<engine::DateTime>& start) {
    return {"--clock", "TIME",
            "Start the game's wall clock at this local time, e.g. 2027-01-06T10:00:00 (it then "
            "runs on with the game)",
            [&start](const std::string& value) {
                std::string problem;
                // Assigned even on failure, so a bad value also wipes a time set by an earlier
                // --clock. An empty string returned from here means success.
                start = parseClockOption(value, problem);
                return start ? std::string() : problem;
            }};
}

}  // namespace content

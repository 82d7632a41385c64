#pragma once
// The --clock option: the game's wall clock set to a local date and time when the app
// starts, running on with the game's frames from there (so a headless run is the same
// every time). Written ISO 8601 style without a zone: 2027-01-06T10:00:00, 2027-01-06T10:00
// or 2027-01-06 (midnight).

#include <optional>
#include <string>
#include <string_view>

#include "engine/App.h"
#include "engine/Clock.h"

namespace engine {
class Runtime;
}

namespace content {

// The date and time `value` names, or nothing with `error` saying what is wrong.
[[nodiscard]] std::optional<engine::DateTime> parseClockOption(std::string_view value,
                                                               std::string& error);

// The --clock flag for an app's setup: a good value lands in `start` (which must outlive
// the parsing), a bad one is the flag's one-line error.
[[nodiscard]] engine::AppFlag clockFlag(std::optional<engine::DateTime>& start);

// From now on the runtime's clock reads `start` plus the real seconds the runtime has run.
void startClockAt(engine::Runtime& runtime, const engine::DateTime& start);

}  // namespace content

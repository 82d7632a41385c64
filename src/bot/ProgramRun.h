#pragma once
// The program players run, from its command line to its exit code: the game's flags, the
// wall-clock pin (--clock) and the automatic player's flags; it refuses to start on data it
// cannot use. `prepare` (when given) sees the app after the game is set up and before it
// runs: a benchmark that runs the real program in its own process hooks its frames there.

#include <functional>

namespace engine {
class App;
}

namespace bot {

int runProgram(int argc, const char* const* argv,
               const std::function<void(engine::App&)>& prepare = {});

}  // namespace bot

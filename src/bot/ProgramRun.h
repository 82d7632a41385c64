#pragma once
// The program players run, from its command line to its exit code: the game's flags, the
// wall-clock pin (--clock) and the automatic player's flags; it refuses to start on data it
// cannot use. `prepare` (when given) sees the app after the game is set up and before it
// runs: a benchmark that runs the real program in its own process hooks its frames there.
//
// In the browser the run does not return: the page's animation frames carry it on once the
// program's calls have been left, and the stack is handed back down to the innermost caller
// that had something to destroy. So the app and its automatic player live on the heap, and
// `prepare` is a pointer: main passes nothing with a destructor.

#include <functional>

namespace engine {
class App;
}

namespace bot {

int runProgram(int argc, const char* const* argv,
               const std::function<void(engine::App&)>* prepare = nullptr);

}  // namespace bot

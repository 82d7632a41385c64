#pragma once
// The automatic player hooked onto a run of the app: its events join each frame's input
// (so --record keeps them and --script replays them), and at the end of the run its level
// report is written where --report asked and its chart where --plot did.

#include <memory>

#include "bot/AutoplayOptions.h"
#include "bot/VersusAutoPlayer.h"

namespace engine {
class App;
}

namespace bot {

class Autoplay {
  public:
    // Attaches a player to `app` when the options ask for one.
    Autoplay(engine::App& app, AutoplayOptions options);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // After the run ended with `runCode`: writes the outputs; the exit code to use (1 when
    // an output could not be written or the player gave up).
    int finish(int runCode);

    [[nodiscard]] const AutoPlayer* player() const { return player_.get(); }

    [[nodiscard]] const VersusAutoPlayer* versusPlayer() const { return versus_.get(); }

  private:
    AutoplayOptions options_;
    std::unique_ptr<AutoPlayer> player_;
    std::unique_ptr<VersusAutoPlayer> versus_;
};

}  // namespace bot

#include "bot/ProgramRun.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "bot/Autoplay.h"
#include "bot/AutoplayOptions.h"
#include "content/ClockOption.h"
#include "content/Game.h"
#include "content/GameData.h"
#include "engine/App.h"

namespace bot {

int runProgram(int argc, const char* const* argv,
               const std::function<void(engine::App&)>* prepare) {
    engine::AppSetup setup = game::appSetup();
    // --clock pins the game's wall clock at start (the daily gift, cooldowns), so a run
    // that depends on the date can be tried out and repeated.
    std::optional<engine::DateTime> clockStart;
    setup.flags.push_back(content::clockFlag(clockStart));
    // The automatic player (--autoplay and its flags), for testing and balancing levels.
    AutoplayOptions autoplay;
    autoplay.addFlags(setup);
    int code = 0;
    auto options = engine::parseAppOptions(argc, argv, code, setup);
    if (!options) return code;
    if (const std::string problem = autoplay.check(); !problem.empty()) {
        std::fprintf(stderr, "archer-duel: %s (see --help)\n", problem.c_str());
        return 2;
    }
    autoplay.adjust(*options);
    auto data = game::readData("archer-duel");
    if (!data) return 2;
    auto app = std::make_unique<engine::App>(std::move(*options), std::move(setup));
    game::startGame(*app, std::move(*data), clockStart);
    auto player = std::make_unique<Autoplay>(*app, autoplay);
    if (prepare && *prepare) (*prepare)(*app);
    return player->finish(app->run(game::firstScene()));
}

}  // namespace bot

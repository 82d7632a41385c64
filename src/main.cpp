// Archer Duel: the program players run. Everything lives in the libraries; this only
// hands the command line over and refuses to start on data it cannot use.
#include <cstdio>
#include <string>

#include "content/Game.h"
#include "content/GameData.h"
#include "engine/App.h"

int main(int argc, char** argv) {
    engine::AppSetup setup = game::appSetup();
    int code = 0;
    auto options = engine::parseAppOptions(argc, argv, code, setup);
    if (!options) return code;
    std::string error;
    auto data = content::GameData::read(error);
    if (!data) {
        std::fprintf(stderr, "archer-duel: %s\n", error.c_str());
        return 2;
    }
    engine::App app(std::move(*options), std::move(setup));
    content::GameData::of(app.runtime()).use(std::move(*data));
    game::registerScenes(app.runtime());
    return app.run(game::firstScene());
}

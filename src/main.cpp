// Archer Duel: the program players run. Everything lives in the libraries; this only
// hands the command line over.
#include "content/Game.h"
#include "engine/App.h"

int main(int argc, char** argv) {
    int code = 0;
    auto options = engine::parseAppOptions(argc, argv, code);
    if (!options) return code;
    engine::App app(std::move(*options));
    game::registerScenes(app.runtime());
    return app.run(game::firstScene());
}

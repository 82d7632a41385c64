#include "content/Game.h"

#include "content/GameData.h"
#include "content/LoadingScene.h"
#include "content/PlayScene.h"
#include "data/AssetDir.h"
#include "data/Layers.h"
#include "engine/Runtime.h"
#include "services/AdsMode.h"

namespace game {

engine::RuntimeConfig runtimeConfig() {
    engine::RuntimeConfig c;
    c.assetDir = assetDir();
    c.layers = Layers::table();
    return c;
}

engine::AppSetup appSetup() {
    engine::AppSetup s;
    s.program = "archer-duel";
    s.about = "Archer Duel: a portrait archery duel";
    s.windowTitle = "Archer Duel";
    s.saveFolder = {"ARCHER_SAVE_DIR", "ArcherDuel", "ArcherDuel"};
    s.runtime = runtimeConfig();
    s.flags.push_back({"--ads", "MODE",
                       "How the house ads behave: finished (default), skipped, failed or none",
                       [](const std::string& value) {
                           const auto mode = adsModeFromName(value);
                           if (!mode)
                               return std::string("--ads wants finished, skipped, failed or none");
                           content::overrideAdsMode(*mode);
                           return std::string();
                       }});
    return s;
}

void registerScenes(engine::Runtime& runtime) {
    runtime.registerScene("Loading", content::buildLoadingScene);
    runtime.registerScene("GamePlay", content::buildPlayScene);
}

std::string firstScene() {
    return "Loading";
}

}  // namespace game

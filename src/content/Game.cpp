/*
 * Describes the game to the engine and carries out its start. The order matters: readData() loads
 * the assets before an app exists, then startGame() moves them into the app's runtime, sets the
 * clock if asked and registers the scenes. Scenes are found by name, so firstScene() must return
 * one of the names given to registerScenes().
 */
#include "content/Game.h"

#include <cstdio>
#include <utility>

#include "content/ClockOption.h"
#include "content/GameData.h"
#include "content/LoadingScene.h"
#include "content/PlayScene.h"
#include "content/VersusScene.h"
#include "data/AdsMode.h"
#include "data/AssetDir.h"
#include "data/Layers.h"
#include "engine/Runtime.h"
#include "player/ArcherMan.h"
#include "ui/CanvasScript.h"

namespace game {

engine::RuntimeConfig runtimeConfig() {
    engine::RuntimeConfig c;
    c.assetDir = assetDir();
    c.layers = Layers::table();
    c.rendererVariable = kRendererVariable;
    return c;
}

engine::AppSetup appSetup() {
    engine::AppSetup s;
    s.program = "archer-duel";
    s.about = "Archer Duel: a portrait archery duel";
    s.windowTitle = "Archer Duel";
    s.saveFolder = {"ARCHER_SAVE_DIR", "ArcherDuel", "ArcherDuel"};
    s.runtime = runtimeConfig();
    s.scriptFormat = kScriptFormat;
    s.flags.push_back({"--ads", "MODE",
                       "How the house ads behave: finished (default), skipped, failed or none",
                       [](const std::string& value) {
                           const auto mode = adsModeFromName(value);
                           // The returned text is the complaint about the value; an accepted mode
                           // returns an empty string.
                           if (!mode)
                               return std::string("--ads wants finished, skipped, failed or none");
                           // Kept outside any runtime, so it can be set before one exists, but it
                           // affects just the reads that come after it.
                           content::overrideAdsMode(*mode);
                           return std::string();
                       }});
    return s;
}

void registerScenes(engine::Runtime& runtime) {
    runtime.registerScene("Loading", content::buildLoadingScene);
    runtime.registerScene("GamePlay", content::buildPlayScene);
    runtime.registerScene("Versus", content::buildVersusScene);
}

std::string firstScene() {
    return "Loading";
}

std::optional<content::GameData::Assets> readData(const char* program) {
    std::string error;
    auto data = content::GameData::read(error);
    if (!data) std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return data;
}

void startGame(engine::App& app, content::GameData::Assets data,
               const std::optional<engine::DateTime>& clockStart) {
    // Handed over before anything asks for an asset; otherwise the first request would read the
    // files itself.
    content::GameData::of(app.runtime()).use(std::move(data));
    if (clockStart) content::startClockAt(app.runtime(), *clockStart);
    registerScenes(app.runtime());
}

void freshStart() {
    CanvasScript::resetRun();
    ArcherMan::lastHP = 0;
    // Cleared so that the next game does not find a pointer to an archer of the one before.
    ArcherMan::instance = nullptr;
}

}  // namespace game

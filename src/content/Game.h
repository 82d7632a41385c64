#pragma once
// The game as the program runs it: what it tells the engine about itself (name, window
// title, folders, layers, its own flags), its scenes and the first one.

#include <optional>
#include <string>

#include "content/GameData.h"
#include "engine/App.h"
#include "engine/Clock.h"
#include "engine/Runtime.h"

namespace game {

// The word on the first line of the game's input scripts (--script, --record).
inline constexpr const char* kScriptFormat = "archer-duel-script";
// The environment variable that picks the headless renderer ("opengl" or "software").
inline constexpr const char* kRendererVariable = "ARCHER_RENDERER";

// What every runtime of the game is made with: the asset folder and the game's layers
// with their collision matrix (data/Layers.h). Tests that build game content make their
// runtime with this too.
[[nodiscard]] engine::RuntimeConfig runtimeConfig();
// What the app is told: the program's name and title, the save folder
// ($ARCHER_SAVE_DIR, else the per-user folder ArcherDuel/ArcherDuel), runtimeConfig(), and
// the game's own flags.
[[nodiscard]] engine::AppSetup appSetup();

// Registers every scene of the game with the runtime.
void registerScenes(engine::Runtime& runtime);
// The scene the app starts in.
std::string firstScene();

// The start of the game, shared by the program and the tools that start it. First the
// data assets are read (before the app is made): nothing when they cannot be used, with
// "<program>: problem" on stderr (the program then exits with 2). Then the app's runtime
// gets them, its wall clock starts at `clockStart` when --clock gave one, and the game's
// scenes are registered; app.run(firstScene()) plays.
[[nodiscard]] std::optional<content::GameData::Assets> readData(const char* program);
void startGame(engine::App& app, content::GameData::Assets data,
               const std::optional<engine::DateTime>& clockStart);

// Puts back the statics that outlive a scene load, as a fresh start of the app has them:
// no reload pending, a run score of 0, no health carried over, no player archer. What runs
// several games in one process (tests, tools, benchmarks) calls it between them.
void freshStart();

}  // namespace game

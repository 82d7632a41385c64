#pragma once
// The two authored data assets, loaded once at start-up and kept for the run of the app.
// The bow shop changes the bow asset in memory; nothing of it is saved.

#include <string>

#include "data/DataBow.h"
#include "data/DataLevel.h"
#include "data/GameSettings.h"

namespace content {

// The files read: assets/data/levels.json, bows.json and settings.json, or those in
// $ARCHER_DATA_DIR.
std::string levelsPath();
std::string bowsPath();
std::string settingsPath();

// Loads the two assets and the settings. On failure returns false and sets `error` to
// one line naming the file, the JSON path and the problem; nothing is half-loaded.
bool loadGameData(std::string& error);
// The loaded assets (loaded on first use if loadGameData was not called; a load failure
// then leaves a single plain level and bow so that tests and tools still run).
DataLevel& dataLevel();
DataBow& dataBow();
// The loaded settings (the defaults when they could not be loaded).
GameSettings& gameSettings();
// The --ads flag: this mode instead of the settings file's, for the rest of the run.
void overrideAdsMode(AdsMode mode);

}  // namespace content

#pragma once
// The two authored data assets. Each runtime keeps its own copy for its whole run (the
// app reads them at start-up and hands them over; the bow shop changes the bow asset in
// memory, and nothing of that is saved). No copy outlives its runtime.

#include <optional>
#include <string>

#include "data/DataBow.h"
#include "data/DataLevel.h"
#include "data/GameSettings.h"
#include "engine/EngineSystem.h"

namespace engine {
class Runtime;
}

namespace content {

// The files read: assets/data/levels.json, bows.json and settings.json, or those in
// $ARCHER_DATA_DIR.
std::string levelsPath();
std::string bowsPath();
std::string settingsPath();

class GameData : public engine::EngineSystem {
  public:
    // Both assets as read from their files.
    struct Assets {
        DataLevel levels;
        DataBow bows;
        GameSettings settings;
    };

    explicit GameData(engine::Runtime& runtime) : EngineSystem(runtime) {}

    // Reads both files. On failure returns nothing and sets `error` to one line naming the
    // file, the JSON path and the problem.
    static std::optional<Assets> read(std::string& error);
    // The runtime's copy: given by use(), else read from the files on first use (a read
    // failure then leaves a single plain level and bow, logged, so tests and tools run).
    static GameData& of(engine::Runtime& runtime);

    void use(Assets assets);
    DataLevel& levels();
    DataBow& bows();
    GameSettings& settings();

  private:
    void ensure();

    std::optional<Assets> assets_;
};

// The runtime's assets.
inline DataLevel& dataLevel(engine::Runtime& runtime) {
    return GameData::of(runtime).levels();
}
inline DataBow& dataBow(engine::Runtime& runtime) {
    return GameData::of(runtime).bows();
}
inline GameSettings& gameSettings(engine::Runtime& runtime) {
    return GameData::of(runtime).settings();
}

// The --ads flag: this mode instead of the settings file's in every read from now on.
void overrideAdsMode(AdsMode mode);

}  // namespace content

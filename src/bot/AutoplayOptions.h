#pragma once
// The automatic player's command-line flags: --autoplay, --skill S, --levels N, --no-shop,
// --report FILE.csv, --plot FILE.png and --versus (the two-player duel, both sides played,
// with --skill A,B for player 1 and player 2 and --levels N counting matches). They go onto the
// game's own flags; their values land here once the command line is read.

#include <array>
#include <string>

#include "bot/AutoPlayer.h"

namespace engine {
struct AppOptions;
struct AppSetup;
}  // namespace engine

namespace bot {

struct AutoplayOptions {
    bool enabled = false;
    AutoplaySettings settings;
    bool versus = false;
    // The skills of player 1 and player 2 in the two-player duel (one --skill number gives
    // both the same).
    std::array<float, 2> versusSkills{0.8f, 0.8f};
    bool skillPerSide = false;
    std::string reportPath;
    std::string plotPath;
    bool skillGiven = false;
    bool levelsGiven = false;
    bool noShopGiven = false;

    // Adds the flags to `setup`; this object must outlive the parsing.
    void addFlags(engine::AppSetup& setup);
    // After parsing: "" when the flags make sense together, else the problem (the flags
    // that only the automatic player reads, given without --autoplay).
    [[nodiscard]] std::string check() const;
    // Headless with a number of levels and no --frames: the run lasts until they are
    // played.
    void adjust(engine::AppOptions& options) const;
};

}  // namespace bot

#pragma once
// The level asset: every level as an ordered list of segments, one enemy to beat per segment.
// Loaded once from assets/data/levels.json and read-only afterwards. The file format is
// described in docs/adding-a-level.md.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataError.h"
#include "data/Enums.h"

// One segment: one duel against one enemy on one ramp. Fields in file order.
struct RAMPINFO {
    ENEMYTYPE enemy = ENEMYTYPE::E1;     // sprite set of the enemy, and its extra health
    BOWTYPE bow = BOWTYPE::B1;           // carried in the data only
    bool haveShield = false;             // the enemy raises a shield now and then
    bool haveTripleArrow = false;        // the enemy shoots three arrows at once
    bool haveFire = false;               // carried in the data only
    bool isBoss = false;                 // a boss: three times the health, sharper shooting
    bool isEnemyMovingTopDown = false;   // the enemy rides a platform up and down
    bool isPlayerMovingTopDown = false;  // the player's archer rides up and down
    CNV chuongngaivat = CNV::NONE;       // obstacle placed midway between the archers
    BOWTYPE typeOfBow = BOWTYPE::B1;     // carried in the data only
};

struct Level {
    std::vector<RAMPINFO> arrRamps;  // played in order; its length is the enemies to beat
};

struct DataLevel {
    std::vector<Level> levels;  // index 0 first; never empty once loaded
};

// What the scene offers the level data: sprite sets per enemy type and obstacle templates.
struct DataLevelLimits {
    int skinSets = enumCount<ENEMYTYPE>();         // entries of the level driver's skinEnemy
    int obstacleTemplates = enumCount<CNV>() - 1;  // entries of prefabChuongNgaiVat
};

// assets/data/levels.json in the source tree.
[[nodiscard]] std::string defaultDataLevelPath();

// Reads, checks and returns the level asset, or the first problem found.
[[nodiscard]] DataResult<DataLevel> loadDataLevel(const std::string& path);
// The same for JSON text in memory; source names it in messages.
[[nodiscard]] DataResult<DataLevel> parseDataLevel(std::string_view text, std::string_view source);

// Checks the rules every level asset keeps: at least one level, every enemy type and obstacle
// kind a known value that the scene can dress or build. Empty when all is well.
[[nodiscard]] std::optional<DataError> validateDataLevel(const DataLevel& data,
                                                         std::string_view source,
                                                         const DataLevelLimits& limits = {});

// Index of the level played for a saved level number: a number past the last level replays
// the last one; a negative number (a damaged save) plays the first.
[[nodiscard]] std::size_t levelIndexFor(const DataLevel& data, int savedLevel);

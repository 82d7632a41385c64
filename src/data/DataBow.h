#pragma once
// The bow asset: the bow catalogue in shop order and the bow the player has equipped.
// Loaded from assets/data/bows.json. The shop changes ownership, videos watched, upgrades,
// stats and the equipped bow in place; those changes last for the run of the app.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataError.h"

// One bow. Fields in file order.
struct BowInfo {
    int atk = 0;              // damage of each of the player's arrows; +5 per upgrade
    int def = 0;              // subtracted from every hit the player's archer takes; +5 per upgrade
    int hp = 0;               // added to the archer's base health of 100; +5 per upgrade
    int price = 0;            // coins
    int numVideo = 0;         // rewarded videos that unlock it instead; 0: coins only
    int numVideoWatched = 0;  // videos watched so far; reaching numVideo makes it owned
    int numUpgraded = 0;      // upgrades done, 0 to kMaxUpgrades
    std::string sprite;       // name of the bow's picture in the game's sprite atlas
    std::string spriteArrow;  // name of the picture of its arrow
    bool isBough = false;     // the player owns it
};

struct DataBow {
    int currentBow = 0;               // index in arrInfoBow of the equipped bow
    std::vector<BowInfo> arrInfoBow;  // at least kMinBows, in shop order
};

inline constexpr int kMaxUpgrades = 5;
// Enemies take their bow picture from a random one of the first ten bows.
inline constexpr int kMinBows = 10;
// Caps that keep the damage sums (ten times atk on a head shot, upgrades) far from overflow.
inline constexpr int kMaxBowStat = 100000;
inline constexpr int kMaxBowPrice = 100000000;
inline constexpr int kMaxBowVideos = 1000;
// What one upgrade adds to each of attack, defence and health.
inline constexpr int kUpgradeStep = 5;

// One upgrade of `bow`: its count and each stat up by kUpgradeStep (held at kMaxBowStat).
// The caller checks the count against kMaxUpgrades.
void upgradeOnce(BowInfo& bow);

// assets/data/bows.json in the source tree.
[[nodiscard]] std::string defaultDataBowPath();

// Reads, checks and returns the bow asset, or the first problem found.
[[nodiscard]] DataResult<DataBow> loadDataBow(const std::string& path);
// The same for JSON text in memory; source names it in messages.
[[nodiscard]] DataResult<DataBow> parseDataBow(std::string_view text, std::string_view source);

// Checks the rules every bow asset keeps (also after the shop changed it): at least ten bows,
// the equipped bow a valid index and owned, stats, prices and counters in range, pictures
// named. Empty when all is well.
[[nodiscard]] std::optional<DataError> validateDataBow(const DataBow& data,
                                                       std::string_view source);

#pragma once
// The game's settings file (assets/data/settings.json): the identifiers and addresses that
// are not code. Read and checked like the level data: the first problem names the file
// and the field, and nothing is half-loaded.

#include <array>
#include <string>
#include <string_view>

#include "data/AdsMode.h"
#include "data/DataError.h"

struct GameSettings {
    std::string rewardedVideoGameId = "3391517";  // seven digits: the game with the video service
    bool testMode = true;                         // the ad services show test ads only
    std::string storePageAddress = "https://archer-duel.example.com/store";  // "rate us"
    std::string moreGamesAddress = "https://archer-duel.example.com/games";  // "more games"
    AdsMode ads = AdsMode::Finished;  // how the house ads behave (also the --ads flag)
    // Coins for one booster in the purchase popup: triple arrow, shield, fire arrows, full
    // health (an enemy drops five coins of 10).
    std::array<int, 4> boosterPrices{50, 40, 50, 60};
};

// The highest price one booster may have.
inline constexpr int kMaxBoosterPrice = 100000;

// Length of the rewarded-video game identifier, all digits.
inline constexpr std::size_t kGameIdDigits = 7;

// assets/data/settings.json in the source tree.
[[nodiscard]] std::string defaultGameSettingsPath();
[[nodiscard]] DataResult<GameSettings> loadGameSettings(const std::string& path);
[[nodiscard]] DataResult<GameSettings> parseGameSettings(std::string_view text,
                                                         std::string_view source);

#pragma once
// The chart of a level report: win rate (bars, left axis) and the average length of a
// duel (dots joined by a line, right axis) for each level, one colour per skill, with
// axes, labels and a legend. A report of campaigns also gets a strip below with the tries
// each level took until it was won. Drawn with the game's own UI layer on an offscreen
// landscape screen and written as a PNG.

#include <string>
#include <vector>

#include "bot/BalanceReport.h"

namespace bot {

class BalanceChart {
  public:
    // What is drawn for one skill: per level from `firstLevel`, the share of first tries
    // won (every play on its own is a first try; 0..1, negative when the level was not
    // played) and the average game seconds per duel; for campaigns, the average tries a
    // level took in the campaigns that won it (negative when none did) and the campaigns
    // that ended there, beaten.
    struct Series {
        float skill = 0;
        std::vector<float> winRate;
        std::vector<float> duelSeconds;
        std::vector<float> triesToWin;
        std::vector<int> stoppedAt;
    };
    struct Summary {
        int firstLevel = 1;
        int lastLevel = 0;
        std::vector<Series> series;  // by rising skill
        float longestDuel = 0;
        bool campaigns = false;  // some rows belong to campaigns
        float mostTries = 0;
    };

    // The figures the chart shows.
    [[nodiscard]] static Summary summarise(const BalanceReport& report);

    // Draws the chart of `report` into a PNG at `path` (1600 x 900 pixels); false with
    // `error` set when there is nothing to draw or it cannot be written.
    static bool plot(const BalanceReport& report, const std::string& path, std::string& error);

    static constexpr int kWidth = 1600;
    static constexpr int kHeight = 900;
};

}  // namespace bot

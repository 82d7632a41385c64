// The balance chart: the figures it shows per level and skill, and the picture drawn from
// them (a bar as tall as the win rate, nothing where a level was lost every time).

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "TempFolder.h"
#include "bot/BalanceChart.h"

namespace {

namespace fs = std::filesystem;
using bot::BalanceChart;
using bot::BalanceReport;
using bot::LevelResult;

TEST(BalanceChart, WinRateAndSecondsPerDuelByLevelAndSkill) {
    BalanceReport r;
    // level, segments, won, seconds, ..., skill
    r.rows.push_back({1, 3, true, 30, 0, 0, 0, 0, 0, 0.8f});
    r.rows.push_back({1, 3, false, 60, 0, 0, 0, 0, 0, 0.8f});
    r.rows.push_back({3, 4, true, 40, 0, 0, 0, 0, 0, 0.8f});
    r.rows.push_back({1, 3, true, 15, 0, 0, 0, 0, 0, 1.0f});
    const BalanceChart::Summary s = BalanceChart::summarise(r);
    EXPECT_EQ(s.firstLevel, 1);
    EXPECT_EQ(s.lastLevel, 3);
    ASSERT_EQ(s.series.size(), 2u);
    const auto& mid = s.series[0];
    EXPECT_FLOAT_EQ(mid.skill, 0.8f);
    ASSERT_EQ(mid.winRate.size(), 3u);
    EXPECT_FLOAT_EQ(mid.winRate[0], 0.5f);
    EXPECT_FLOAT_EQ(mid.duelSeconds[0], 90.0f / 6);  // two plays of three duels
    EXPECT_LT(mid.winRate[1], 0);                    // level 2 not played
    EXPECT_FLOAT_EQ(mid.winRate[2], 1);
    EXPECT_FLOAT_EQ(mid.duelSeconds[2], 10);
    EXPECT_FLOAT_EQ(s.series[1].winRate[0], 1);
    EXPECT_FLOAT_EQ(s.longestDuel, 15);
}

// Campaigns: the bar is the share of first tries won, the tries are those of the campaigns
// that won the level, and a campaign that ended beaten is counted where it ended.
TEST(BalanceChart, CampaignsCountFirstTriesTriesToWinAndWhereTheyEnded) {
    struct Play {
        int campaign, level;
        bool won;
    };
    const Play plays[] = {
        // campaign 1: level 1 at once, level 2 at the third try, level 3 never
        {1, 1, true},
        {1, 2, false},
        {1, 2, false},
        {1, 2, true},
        {1, 3, false},
        {1, 3, false},
        // campaign 2: level 1 at the second try, level 2 at once, level 3 at once
        {2, 1, false},
        {2, 1, true},
        {2, 2, true},
        {2, 3, true},
    };
    BalanceReport r;
    for (int c : {1, 2}) {
        BalanceReport run;
        for (const Play& p : plays) {
            if (p.campaign == c) run.add({p.level, 2, p.won, 20, 0, 0, 0, 0, 0, 0.8f});
        }
        for (LevelResult row : run.rows) {
            row.campaign = c;
            r.rows.push_back(row);
        }
    }
    const BalanceChart::Summary s = BalanceChart::summarise(r);
    EXPECT_TRUE(s.campaigns);
    ASSERT_EQ(s.series.size(), 1u);
    const auto& series = s.series[0];
    struct Expect {
        float firstTriesWon, triesToWin;
        int stopped;
    };
    const Expect expected[] = {{0.5f, 1.5f, 0}, {0.5f, 2.0f, 0}, {0.5f, 1.0f, 1}};
    ASSERT_EQ(series.winRate.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_FLOAT_EQ(series.winRate[i], expected[i].firstTriesWon);
        EXPECT_FLOAT_EQ(series.triesToWin[i], expected[i].triesToWin);
        EXPECT_EQ(series.stoppedAt[i], expected[i].stopped);
    }
    EXPECT_FLOAT_EQ(s.mostTries, 3);
}

TEST(BalanceChart, DrawsABarForAWonLevelAndNoneForALostOne) {
    const fs::path png =
        fs::path(::testing::TempDir()) / ("bot_chart_" + std::to_string(::getpid()) + ".png");
    BalanceReport r;
    r.rows.push_back({1, 3, true, 30, 0, 0, 0, 0, 0, 0.8f});
    r.rows.push_back({2, 3, false, 30, 0, 0, 0, 0, 0, 0.8f});
    std::string error;
    ASSERT_TRUE(BalanceChart::plot(r, png.string(), error)) << error;
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, BalanceChart::kWidth);
    EXPECT_EQ(img->h, BalanceChart::kHeight);
    const auto pixel = [&](int x, int y) {
        const auto* p = static_cast<const uint8_t*>(img->pixels) + y * img->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Halfway up the plot, a quarter and three quarters across: the first level's bar is
    // the first skill's red over the paper, the second level shows the paper.
    const int y = BalanceChart::kHeight / 2 + 40;
    const auto won = pixel(BalanceChart::kWidth / 2 - 330, y);
    const auto lost = pixel(BalanceChart::kWidth / 2 + 330, y);
    SDL_FreeSurface(img);
    EXPECT_GT(won[0], won[2] + 60) << "no red bar for the won level";
    EXPECT_GT(lost[0], 230);
    EXPECT_GT(lost[2], 230) << "something drawn for the lost level";
}

TEST(BalanceChart, AnEmptyReportIsNotDrawn) {
    std::string error;
    EXPECT_FALSE(BalanceChart::plot({}, "/nonexistent/never.png", error));
    EXPECT_EQ(error, "no level in the report, nothing to plot");
}

}  // namespace

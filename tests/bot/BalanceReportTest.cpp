// The level report: the CSV the player writes reads back to the same rows, and anything
// that is not such a report is refused with the line it went wrong on.

#include <gtest/gtest.h>

#include <string>

#include "bot/BalanceReport.h"

namespace {

using bot::BalanceReport;
using bot::LevelResult;

TEST(BalanceReport, WritesAHeaderAndARowPerLevelThatReadBack) {
    BalanceReport r;
    r.rows.push_back({1, 3, true, 39.6, 12, 9, 1, 60, 160, 0.8f});
    r.rows.push_back({2, 4, false, 101.25, 30, 11, 0, 236, 75, 0.5f});
    const std::string csv = r.csv();
    EXPECT_EQ(csv,
              "level,segments,result,game seconds,shots,hits,head shots,damage taken,coins "
              "earned,skill\n"
              "1,3,won,39.60,12,9,1,60,160,0.80\n"
              "2,4,lost,101.25,30,11,0,236,75,0.50\n");
    std::string error;
    const auto back = BalanceReport::parse(csv, error);
    ASSERT_TRUE(back.has_value()) << error;
    ASSERT_EQ(back->rows.size(), 2u);
    EXPECT_FALSE(back->rows[1].won);
    EXPECT_EQ(back->rows[1].damageTaken, 236);
    EXPECT_DOUBLE_EQ(back->rows[1].seconds, 101.25);
    EXPECT_FLOAT_EQ(back->rows[0].skill, 0.8f);
}

TEST(BalanceReport, RefusesWhatIsNotAReport) {
    const std::string header = std::string(BalanceReport::kHeader) + "\n";
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"", "line 1: empty"},
        {"level,result\n1,won\n", "line 1: not a level report"},
        {header + "1,3,won,1.0,1,1,0,0,0\n", "line 2: not a row of ten fields"},
        {header + "1,3,draw,1.0,1,1,0,0,0,1\n", "line 2:"},
        {header + "1,3,won,1.0,1,1,0,0,0,1\n0,3,won,1.0,1,1,0,0,0,1\n", "line 3:"},
        {header + "1,3,won,nan,1,1,0,0,0,1\n", "line 2:"},
        {header + "1,3,won,1.0,x,1,0,0,0,1\n", "line 2:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(BalanceReport::parse(c.text, error).has_value());
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

// Levels played in order on one save: a level lost and played again counts its tries; a
// won level, another level or a new start is a first try again.
TEST(BalanceReport, CountsTheTriesOfALevelPlayedAgainAfterALoss) {
    struct Play {
        int level;
        bool won;
        int attempt;  // expected
    };
    const Play plays[] = {
        {1, false, 1}, {1, false, 2}, {1, true, 3},  // won at the third try
        {2, true, 1},  {3, false, 1}, {3, true, 2},  //
        {3, false, 1},                               // won before: a replay starts afresh
        {5, false, 1},                               // another level
    };
    BalanceReport r;
    for (const Play& p : plays) r.add({p.level, 3, p.won, 10, 0, 0, 0, 0, 0, 0.8f});
    ASSERT_EQ(r.rows.size(), std::size(plays));
    for (size_t i = 0; i < r.rows.size(); ++i) EXPECT_EQ(r.rows[i].attempt, plays[i].attempt) << i;
}

// A report of campaigns writes the try and campaign of each row; it reads back, and so do
// the reports written before those columns (every row a first try of no campaign).
TEST(BalanceReport, CampaignColumnsReadBackAndOldReportsStillRead) {
    BalanceReport r;
    r.withTries = true;
    LevelResult row{4, 4, false, 64.5, 24, 20, 0, 26, 300, 1.0f};
    row.attempt = 3;
    row.campaign = 2;
    r.rows.push_back(row);
    const std::string csv = r.csv();
    EXPECT_EQ(csv, std::string(BalanceReport::kHeader) +
                       ",try,campaign\n4,4,lost,64.50,24,20,0,26,300,1.00,3,2\n");
    std::string error;
    const auto back = BalanceReport::parse(csv, error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_TRUE(back->withTries);
    ASSERT_EQ(back->rows.size(), 1u);
    EXPECT_EQ(back->rows[0].attempt, 3);
    EXPECT_EQ(back->rows[0].campaign, 2);

    const auto old = BalanceReport::parse(
        std::string(BalanceReport::kHeader) + "\n4,4,won,1.0,1,1,0,0,0,1\n", error);
    ASSERT_TRUE(old.has_value()) << error;
    EXPECT_FALSE(old->withTries);
    EXPECT_EQ(old->rows[0].attempt, 1);
    EXPECT_EQ(old->rows[0].campaign, 0);

    const std::string header = std::string(BalanceReport::kHeader) + ",try,campaign\n";
    for (const std::string& bad :
         {header + "4,4,won,1.0,1,1,0,0,0,1\n", header + "4,4,won,1.0,1,1,0,0,0,1,0,1\n",
          header + "4,4,won,1.0,1,1,0,0,0,1,1,-1\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(BalanceReport::parse(bad, error).has_value());
        EXPECT_EQ(error.rfind("line 2: not a row of twelve fields", 0), 0u) << error;
    }
}

// The boosters used and bought in each level come last; a report without them (written
// before they were counted) reads as none, and a row short of them is refused.
TEST(BalanceReport, BoosterColumnsReadBackAndReportsWithoutThemStillRead) {
    BalanceReport r;
    r.withTries = true;
    r.withBoosters = true;
    LevelResult row{8, 3, true, 40.0, 12, 9, 1, 60, 160, 0.8f};
    row.boostersUsed = 3;
    row.boostersBought = 1;
    r.rows.push_back(row);
    const std::string csv = r.csv();
    EXPECT_EQ(csv, std::string(BalanceReport::kHeader) +
                       ",try,campaign,boosters used,boosters bought\n"
                       "8,3,won,40.00,12,9,1,60,160,0.80,1,0,3,1\n");
    std::string error;
    const auto back = BalanceReport::parse(csv, error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_TRUE(back->withBoosters);
    EXPECT_EQ(back->rows[0].boostersUsed, 3);
    EXPECT_EQ(back->rows[0].boostersBought, 1);

    const std::string onlyBoosters =
        std::string(BalanceReport::kHeader) + ",boosters used,boosters bought\n";
    const auto alone = BalanceReport::parse(onlyBoosters + "4,4,won,1.0,1,1,0,0,0,1,2,0\n", error);
    ASSERT_TRUE(alone.has_value()) << error;
    EXPECT_FALSE(alone->withTries);
    EXPECT_EQ(alone->rows[0].boostersUsed, 2);

    for (const std::string& bad : {onlyBoosters + "4,4,won,1.0,1,1,0,0,0,1\n",
                                   onlyBoosters + "4,4,won,1.0,1,1,0,0,0,1,-1,0\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(BalanceReport::parse(bad, error).has_value());
        EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
    }
}

}  // namespace

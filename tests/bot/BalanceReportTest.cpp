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

}  // namespace

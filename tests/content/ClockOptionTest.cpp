// The --clock option: what it accepts, and the wall clock it sets running with the frames.

#include "content/ClockOption.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Runtime.h"

namespace {

using engine::DateTime;

// Seconds may be left off and count as zero, and a date alone means midnight: "2027-01-06" gives
// 2027-01-06 00:00:00.
TEST(ClockOptionTest, AcceptsLocalDateAndTimeForms) {
    struct Case {
        const char* text;
        DateTime t;
    };
    const Case cases[] = {
        {"2027-01-06T10:00:00", {2027, 1, 6, 10, 0, 0}},
        {"2019-10-14T23:59:59", {2019, 10, 14, 23, 59, 59}},
        {"2024-02-29T07:30", {2024, 2, 29, 7, 30, 0}},
        {"2027-01-06", {2027, 1, 6, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Starts non-empty so that the last check proves a successful parse clears the message,
        // rather than merely leaving it alone.
        std::string error = "stale";
        const auto t = content::parseClockOption(c.text, error);
        ASSERT_TRUE(t.has_value()) << c.text;
        EXPECT_EQ(*t, c.t) << c.text;
        EXPECT_TRUE(error.empty());
    }
}

TEST(ClockOptionTest, RefusesAnythingElseSayingWhatItWants) {
    // Mostly near misses: month 13, 29 February in a year without one, hour 24, a space for the T,
    // a zone suffix, unpadded numbers, a trailing space.
    for (const char* bad : {"", "tomorrow", "2027-13-01T10:00:00", "2023-02-29T10:00:00",
                            "2027-01-06T24:00:00", "2027-01-06 10:00:00", "06-01-2027",
                            "2027-01-06T10:00:00Z", "2027-1-6T10:00:00", "2027-01-06T10:00:00 "}) {
        std::string error;
        EXPECT_FALSE(content::parseClockOption(bad, error).has_value()) << bad;
        EXPECT_NE(error.find("--clock"), std::string::npos) << bad;
        EXPECT_NE(error.find("2027-01-06T10:00:00"), std::string::npos) << bad;
    }
}

TEST(ClockOptionTest, TheClockRunsOnWithTheFramesAlsoWhilePaused) {
    engine::Runtime rt;
    // Two seconds before midnight, so the second tick has to carry into the day.
    content::startClockAt(rt, {2027, 1, 6, 23, 59, 58});
    EXPECT_EQ(rt.clock().now(), (DateTime{2027, 1, 6, 23, 59, 58}));
    for (int i = 0; i < 15; ++i) rt.frame(0.1f);  // 1.5 s: whole seconds only
    EXPECT_EQ(rt.clock().now(), (DateTime{2027, 1, 6, 23, 59, 59}));
    rt.time().setTimeScale(0);  // a paused game still lives in real time
    // 0.6 s holds no whole second by itself. The tick comes only because the half second left over
    // from the first 1.5 s was kept: 2.1 s in all.
    for (int i = 0; i < 6; ++i) rt.frame(0.1f);
    EXPECT_EQ(rt.clock().now(), (DateTime{2027, 1, 7, 0, 0, 0}));
}

}  // namespace

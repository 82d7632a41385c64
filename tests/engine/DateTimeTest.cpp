/*
 * Checks date and time handling: turning a DateTime into text and back, counting days from
 * 1970-01-01, and adding or measuring seconds and days. Most tests run a table of inputs with
 * known results through the engine functions and name the failing row in a trace or message. One
 * test instead walks the calendar day by day, which covers the steps between the dates in the
 * tables. The tests share only the two patterns and the show helper, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Calendar.h"
#include "engine/Clock.h"
#include "engine/DateFormat.h"

namespace {

using engine::DateTime;

// Letter case matters in a pattern: MM is the month and mm the minutes. Each field has a fixed
// width, so text in this form is 19 characters long.
constexpr const char* kStamp = "dd/MM/yyyy:HH:mm:ss";
constexpr const char* kDate = "dd-MM-yyyy";

// Makes dates readable in failure messages. It goes through formatDateTime itself, so a broken
// formatter also garbles these messages.
std::string show(const DateTime& t) {
    return engine::formatDateTime(t, "yyyy-MM-dd HH:mm:ss");
}

TEST(DateFormat, FormatAndParseRoundTrip) {
    struct Case {
        DateTime t;
        const char* pattern;
        const char* text;
    };
    // Covers both ends of the year range, leap days and one-digit values that need leading zeros.
    // The kDate rows leave the time out and expect midnight back. In the last row no separator
    // stands between year, month and day, so only the field widths can split 20240305 into 2024,
    // 03 and 05.
    const std::vector<Case> cases = {
        {{2019, 10, 13, 18, 0, 0}, kStamp, "13/10/2019:18:00:00"},
        {{2020, 2, 29, 23, 59, 59}, kStamp, "29/02/2020:23:59:59"},
        {{2000, 2, 29, 0, 0, 0}, kStamp, "29/02/2000:00:00:00"},
        {{2024, 12, 31, 9, 5, 7}, kStamp, "31/12/2024:09:05:07"},
        {{1, 1, 1, 0, 0, 0}, kStamp, "01/01/0001:00:00:00"},
        {{9999, 12, 31, 23, 59, 59}, kStamp, "31/12/9999:23:59:59"},
        {{2019, 10, 11}, kDate, "11-10-2019"},
        {{2024, 2, 29}, kDate, "29-02-2024"},
        {{2023, 1, 2}, kDate, "02-01-2023"},
        {{2024, 3, 5, 7, 8, 9}, "yyyyMMdd-HHmmss", "20240305-070809"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::formatDateTime(c.t, c.pattern), c.text);
        const auto parsed = engine::parseDateTime(c.text, c.pattern);
        // ASSERT ends the test here, because the next line reads the value and an empty optional
        // has none to read.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.t) << show(*parsed);
    }
}

TEST(DateFormat, FieldsMissingFromThePatternTakeTheDefaults) {
    const auto t = engine::parseDateTime("07:05", "HH:mm");
    ASSERT_TRUE(t.has_value());
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(*t, (DateTime{1970, 1, 1, 7, 5, 0}));
}

TEST(DateFormat, ParseRejectsMalformedAndOutOfRangeText) {
    struct Case {
        const char* text;
        const char* pattern;
    };
    // A refusal is an empty optional, not a corrected date: 31 April must not turn into 1 May
    // here, although addSeconds does carry such a day over. The kDate rows add a wrong separator,
    // a two-digit year, a fifth year digit and 29 February in a common year.
    const std::vector<Case> cases = {
        {"32/01/2020:00:00:00", kStamp},   // day 32
        {"00/01/2020:00:00:00", kStamp},   // day 0
        {"31/04/2020:00:00:00", kStamp},   // April has 30 days
        {"01/13/2020:00:00:00", kStamp},   // month 13
        {"01/00/2020:00:00:00", kStamp},   // month 0
        {"29/02/2019:00:00:00", kStamp},   // not a leap year
        {"29/02/1900:00:00:00", kStamp},   // century, not a leap year
        {"01/01/2020:24:00:00", kStamp},   // hour 24
        {"01/01/2020:00:60:00", kStamp},   // minute 60
        {"01/01/2020:00:00:60", kStamp},   // no leap seconds
        {"01/01/2020:00:00:00x", kStamp},  // trailing junk
        {"01/01/2020:00:00:00 ", kStamp},  // trailing space
        {"01/01/2020:00:00", kStamp},      // cut short
        {"1/01/2020:00:00:00", kStamp},    // one-digit day
        {" 1/01/2020:00:00:00", kStamp},   // padded with a space
        {"+1/01/2020:00:00:00", kStamp},   // a sign is not a digit
        {"01/01/20a0:00:00:00", kStamp},   // letter in the year
        {"01-01-2020:00:00:00", kStamp},   // wrong separator
        {"", kStamp},
        {"11/10/2019", kDate},
        {"11-10-19", kDate},
        {"11-10-20190", kDate},
        {"29-02-2023", kDate},
        {"\xd9\xa1\xd9\xa1-10-2019", kDate},  // Arabic-Indic digits are not ours
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(engine::parseDateTime(c.text, c.pattern).has_value())
            << "accepted \"" << c.text << "\" as " << c.pattern;
    }
}

TEST(Calendar, DaysFromCivilMatchesKnownDates) {
    struct Case {
        int y, m, d;
        int64_t days;
        int weekday;  // 0 = Sunday
    };
    // Day 0 is a Thursday, so the weekday is (days + 4) modulo 7, wrapped to 0..6. Dates before
    // 1970 test the wrapping: for 1600-01-01, -135140 + 4 leaves a remainder of -1 in C++, which
    // has to become 6.
    const std::vector<Case> cases = {
        {1970, 1, 1, 0, 4},       {1969, 12, 31, -1, 3},      {1969, 12, 28, -4, 0},
        {2000, 2, 29, 11016, 2},  {2000, 3, 1, 11017, 3},     {2019, 10, 7, 18176, 1},
        {2019, 10, 11, 18180, 5}, {2019, 10, 13, 18182, 0},   {1600, 1, 1, -135140, 6},
        {1, 1, 1, -719162, 1},    {9999, 12, 31, 2932896, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        EXPECT_EQ(engine::daysFromCivil(c.y, c.m, c.d), c.days);
        EXPECT_EQ(engine::civilFromDays(c.days), (DateTime{c.y, c.m, c.d}));
        // Noon is passed instead of midnight to show that the time of day does not change the
        // weekday.
        EXPECT_EQ(engine::dayOfWeek({c.y, c.m, c.d, 12, 0, 0}), c.weekday);
    }
}

// Walks day by day through four centuries (three non-leap century years and one leap one),
// checking the day count against a plain calendar walk.
TEST(Calendar, EveryDayOfFourCenturiesConvertsBothWays) {
    DateTime d{1899, 1, 1};
    // The starting count and weekday come from the engine itself, so this walk proves only that
    // each day follows correctly from the one before. The table of known dates pins the absolute
    // values.
    int64_t days = engine::daysFromCivil(1899, 1, 1);
    int weekday = engine::dayOfWeek(d);
    while (d.year < 2301) {
        // ASSERT stops at the first wrong day; with EXPECT one slip could repeat for every later
        // day of roughly 147,000.
        ASSERT_EQ(engine::daysFromCivil(d.year, d.month, d.day), days) << show(d);
        ASSERT_EQ(engine::civilFromDays(days), d) << show(d);
        ASSERT_EQ(engine::dayOfWeek(d), weekday) << show(d);
        ++days;
        weekday = (weekday + 1) % 7;
        // The day is raised first and then compared with the month's length. After 28 February
        // 1900 it becomes 29, which is more than 28, so the walk goes to 1 March; in 2000 the 29th
        // is kept.
        if (++d.day > engine::daysInMonth(d.year, d.month)) {
            d.day = 1;
            if (++d.month > 12) {
                d.month = 1;
                ++d.year;
            }
        }
    }
}

TEST(Calendar, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(engine::isLeapYear(2000));
    EXPECT_TRUE(engine::isLeapYear(2024));
    EXPECT_FALSE(engine::isLeapYear(1900));
    EXPECT_FALSE(engine::isLeapYear(2023));
    EXPECT_EQ(engine::daysInMonth(2024, 2), 29);
    EXPECT_EQ(engine::daysInMonth(2100, 2), 28);
    EXPECT_EQ(engine::daysInMonth(2023, 4), 30);
    EXPECT_EQ(engine::daysInMonth(2023, 12), 31);
    // A month outside 1..12 gives length 0 instead of an error.
    EXPECT_EQ(engine::daysInMonth(2023, 13), 0);
}

TEST(Calendar, AddDaysCrossesMonthYearAndLeapBoundaries) {
    struct Case {
        DateTime from;
        int64_t days;
        DateTime to;
    };
    // The time of day passes through unchanged. 2023 has 365 days, so going back 365 from
    // 2024-01-01 reaches 2023-01-01 and 366 reaches the day before it; 2000 is a leap year and
    // needs 366 to reach 2001.
    const std::vector<Case> cases = {
        {{2020, 2, 28, 10, 30, 0}, 1, {2020, 2, 29, 10, 30, 0}},
        {{2020, 2, 28, 10, 30, 0}, 2, {2020, 3, 1, 10, 30, 0}},
        {{2019, 2, 28, 23, 59, 59}, 1, {2019, 3, 1, 23, 59, 59}},
        {{2019, 12, 31}, 1, {2020, 1, 1}},
        {{2020, 3, 1}, -1, {2020, 2, 29}},
        {{2024, 1, 1}, -365, {2023, 1, 1}},
        {{2024, 1, 1}, -366, {2022, 12, 31}},
        {{2019, 10, 14}, -7, {2019, 10, 7}},
        {{1970, 1, 1}, -1, {1969, 12, 31}},
        {{2000, 1, 1}, 366, {2001, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(show(c.from) + " + " + std::to_string(c.days) + " days");
        EXPECT_EQ(engine::addDays(c.from, c.days), c.to) << show(engine::addDays(c.from, c.days));
    }
}

TEST(Calendar, AddSecondsCarriesThroughEveryField) {
    EXPECT_EQ(engine::addSeconds({2019, 12, 31, 23, 59, 59}, 1), (DateTime{2020, 1, 1, 0, 0, 0}));
    EXPECT_EQ(engine::addSeconds({2020, 3, 1, 0, 0, 0}, -1), (DateTime{2020, 2, 29, 23, 59, 59}));
    EXPECT_EQ(engine::addSeconds({2019, 10, 13, 18, 0, 0}, 600),
              (DateTime{2019, 10, 13, 18, 10, 0}));
    // Needs division that rounds down: -1 second is day -1 plus 86399 seconds. Rounding toward
    // zero would stay on day 0.
    EXPECT_EQ(engine::addSeconds({1970, 1, 1, 0, 0, 0}, -1), (DateTime{1969, 12, 31, 23, 59, 59}));
    // Out-of-range fields carry over.
    EXPECT_EQ(engine::addSeconds({2023, 13, 1}, 0), (DateTime{2024, 1, 1}));
    // Adding 0 seconds still normalizes the date: 31 April is one day past the end of the month
    // and becomes 1 May. In the next check month 0 of 2021 becomes December 2020.
    EXPECT_EQ(engine::addSeconds({2021, 4, 31, 10, 0, 0}, 0), (DateTime{2021, 5, 1, 10, 0, 0}));
    EXPECT_EQ(engine::addSeconds({2021, 0, 1}, 0), (DateTime{2020, 12, 1}));
}

TEST(Calendar, SecondsAndWholeDaysBetween) {
    struct Case {
        DateTime from, to;
        int64_t seconds, days;
    };
    // Days are full blocks of 86400 seconds, not changes of date: 23:59:59 to midnight is 1 second
    // and 0 days. A negative span is cut toward zero as well, so -129600 seconds, which is -1.5
    // days, counts as -1.
    const std::vector<Case> cases = {
        // A cooldown of 600 s: exactly 600 and one second more.
        {{2019, 10, 13, 18, 0, 0}, {2019, 10, 13, 18, 10, 0}, 600, 0},
        {{2019, 10, 13, 18, 0, 0}, {2019, 10, 13, 18, 10, 1}, 601, 0},
        // The gift week: a Monday at midnight to later days.
        {{2019, 10, 7}, {2019, 10, 13, 23, 59, 59}, 604799, 6},
        {{2019, 10, 7}, {2019, 10, 14}, 604800, 7},
        // Partial days are dropped, toward zero in both directions.
        {{2019, 12, 31, 23, 59, 59}, {2020, 1, 1}, 1, 0},
        {{2019, 12, 31, 12, 0, 0}, {2020, 1, 1, 12, 0, 0}, 86400, 1},
        {{2020, 1, 2}, {2019, 12, 31, 12, 0, 0}, -129600, -1},
        {{2020, 1, 1}, {2019, 12, 31, 0, 0, 1}, -86399, 0},
        // Leap and non-leap Februaries, years and centuries.
        {{2020, 2, 28}, {2020, 3, 1}, 2 * 86400, 2},
        {{2019, 2, 28}, {2019, 3, 1}, 86400, 1},
        {{2000, 1, 1}, {2001, 1, 1}, 366 * 86400, 366},
        {{1900, 1, 1}, {1901, 1, 1}, 365 * 86400, 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(show(c.from) + " -> " + show(c.to));
        EXPECT_EQ(engine::secondsBetween(c.from, c.to), c.seconds);
        EXPECT_EQ(engine::daysBetween(c.from, c.to), c.days);
    }
}

}  // namespace

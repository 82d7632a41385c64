#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "TempFolder.h"
#include "engine/DateFormat.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "services/Progress.h"

namespace {

TEST(Progress, FreshInstallDefaults) {
    const engine::Store store = engine::Store::inMemory();
    struct Case {
        Progress::IntKey key;
        int expected;
    };
    const Case ints[] = {
        {Progress::level, 0},       {Progress::tripleArrow, 1}, {Progress::shield, 1},
        {Progress::plusHP, 1},      {Progress::firer, 1},       {Progress::coinsGameScreen, 200},
        {Progress::coinsShop, 300}, {Progress::score, 0},       {Progress::rated, 0},
        {Progress::watched, 0},     {Progress::spined, 0},      {Progress::firstTime, 0}};
    for (const Case& c : ints) {
        SCOPED_TRACE(std::string(c.key.name));
        EXPECT_EQ(Progress::read(store, c.key), c.expected);
    }
    EXPECT_FLOAT_EQ(Progress::read(store, Progress::music), 0.5f);
    EXPECT_FLOAT_EQ(Progress::read(store, Progress::sound), 0.5f);
    EXPECT_EQ(Progress::read(store, Progress::lastTimeWatchAds), "13/10/2019:18:00:00");
    EXPECT_EQ(Progress::read(store, Progress::lastTimeSpin), "13/10/2019:18:00:00");
    EXPECT_EQ(Progress::read(store, Progress::dateTime), "11-10-2019");
    for (int day = 0; day < 7; ++day) EXPECT_EQ(Progress::readClaim(store, day), 0);
}

TEST(Progress, EveryWriteIsSavedAndTheTwoCoinReadersShareOneKey) {
    const testsupport::TempFolder dir("progress");
    const auto file = dir.path() / "progress.db";
    {
        engine::Store store = engine::Store::open(file);
        Progress::write(store, Progress::coinsGameScreen, 150);
        Progress::write(store, Progress::music, 0.25f);
        Progress::write(store, Progress::dateTime, "01-02-2027");
        Progress::writeClaim(store, 3, 1);
        EXPECT_FALSE(store.hasPendingWrites());
    }
    const engine::Store again = engine::Store::open(file);
    EXPECT_EQ(Progress::read(again, Progress::coinsShop), 150);
    EXPECT_FLOAT_EQ(Progress::read(again, Progress::music), 0.25f);
    EXPECT_EQ(Progress::read(again, Progress::dateTime), "01-02-2027");
    EXPECT_EQ(Progress::claimKeyName(3), "claim3");
    EXPECT_EQ(Progress::readClaim(again, 3), 1);
}

TEST(Progress, SavedValuesOutsideTheirRangeReadAsTheDefault) {
    // Saved numbers come from a file anybody can edit: none is trusted as it stands.
    engine::Store store = engine::Store::inMemory();
    struct Case {
        Progress::IntKey key;
        int stored;
        int read;
    };
    const Case ints[] = {
        {Progress::level, 2147483647, 0},
        {Progress::level, -4, 0},
        {Progress::level, 35, 35},
        {Progress::coinsGameScreen, -50, -50},
        {Progress::coinsGameScreen, -2147483647 - 1, 200},
        {Progress::coinsGameScreen, 0, 0},
        {Progress::shield, -1, -1},
        {Progress::shield, 2147483647, 1},
        {Progress::shield, 1'000'000'000, 1'000'000'000},
        {Progress::rated, -10, -10},
        {Progress::rated, 2, 0},
        {Progress::rated, -11, 0},
        {Progress::watched, 7, 0},
        {Progress::score, -2147483647 - 1, 0},
    };
    for (const Case& c : ints) {
        SCOPED_TRACE(std::string(c.key.name) + " = " + std::to_string(c.stored));
        store.setInt(c.key.name, c.stored);
        EXPECT_EQ(Progress::read(store, c.key), c.read);
    }
    store.setString("coins", "lots");
    EXPECT_EQ(Progress::read(store, Progress::coinsGameScreen), 200) << "a text where a number is";
    store.setInt("claim2", 5);
    EXPECT_EQ(Progress::readClaim(store, 2), 0);
    store.setFloat("music", 7.5f);
    EXPECT_FLOAT_EQ(Progress::read(store, Progress::music), 0.5f);
    store.setFloat("sound", -0.1f);
    EXPECT_FLOAT_EQ(Progress::read(store, Progress::sound), 0.5f);
}

TEST(Progress, CountingUpStopsAtTheTopOfTheRangeInsteadOfOverflowing) {
    engine::Store store = engine::Store::inMemory();
    const int top = Progress::kMaxCount;
    EXPECT_EQ(Progress::addClamped(Progress::coinsGameScreen, top - 10, 75), top);
    EXPECT_EQ(Progress::addClamped(Progress::coinsGameScreen, 2147483647, 2147483647), top);
    EXPECT_EQ(Progress::addClamped(Progress::shield, 0, -1), -1);
    EXPECT_EQ(Progress::addClamped(Progress::shield, -2147483647, -2147483647), -top);
    EXPECT_EQ(Progress::addClamped(Progress::level, 1'000'000, 1), 1'000'000);
    EXPECT_EQ(Progress::addClamped(Progress::coinsGameScreen, 150, 50), 200);
    // A write past the range keeps the top, which reads back as itself, not as the default.
    Progress::write(store, Progress::level, 2147483647);
    EXPECT_EQ(Progress::read(store, Progress::level), 1'000'000);
    Progress::write(store, Progress::rated, -50);
    EXPECT_EQ(Progress::read(store, Progress::rated), -10);
    Progress::write(store, Progress::music, 3.0f);
    EXPECT_FLOAT_EQ(Progress::read(store, Progress::music), 1.0f);
}

}  // namespace

namespace {

// What one saved value reads as, through the reader the game uses for its key.
struct BadValue {
    const char* what;
    std::function<void(engine::Store&)> save;
    std::function<std::string(const engine::Store&)> read;
    std::string expected;
    int warnings;  // log lines the read gives
};

std::string intOf(const engine::Store& s, Progress::IntKey k) {
    return std::to_string(Progress::read(s, k));
}
std::string floatOf(const engine::Store& s, Progress::FloatKey k) {
    return std::to_string(Progress::read(s, k));
}
std::string dateOf(const engine::Store& s, Progress::StringKey k) {
    return engine::formatDateTime(Progress::readDate(s, k), k.pattern);
}

TEST(Progress, EveryBadSavedValueReadsAsItsDefaultWithOneLogLine) {
    using Progress::StringKey;
    const auto text = [](std::string_view key, std::string value) {
        return [key, value](engine::Store& s) { s.setString(key, value); };
    };
    const auto whole = [](std::string_view key, int value) {
        return [key, value](engine::Store& s) { s.setInt(key, value); };
    };
    const auto real = [](std::string_view key, float value) {
        return [key, value](engine::Store& s) { s.setFloat(key, value); };
    };
    const auto coins = [](const engine::Store& s) { return intOf(s, Progress::coinsGameScreen); };
    const auto level = [](const engine::Store& s) { return intOf(s, Progress::level); };
    const auto music = [](const engine::Store& s) { return floatOf(s, Progress::music); };
    const auto spin = [](const engine::Store& s) { return dateOf(s, Progress::lastTimeSpin); };
    const auto video = [](const engine::Store& s) { return dateOf(s, Progress::lastTimeWatchAds); };
    const auto week = [](const engine::Store& s) { return dateOf(s, Progress::dateTime); };
    const BadValue cases[] = {
        // Wrong type: the default, not whatever the reader's default happens to be.
        {"coins as text", text("coins", "lots"), coins, "200", 1},
        {"coins as text that reads 0", text("coins", "0"), coins, "200", 1},
        {"coins as a float", real("coins", 250.5f), coins, "200", 1},
        {"level as text", text("level", "7"), level, "0", 1},
        {"music as text", text("music", "loud"), music, std::to_string(0.5f), 1},
        {"spin time as a number", whole("lasttimespin", 20191013), spin, "13/10/2019:18:00:00", 1},
        // Out of range.
        {"coins below the smallest balance", whole("coins", -2147483647 - 1), coins, "200", 1},
        {"a level past any level", whole("level", 2147483647), level, "0", 1},
        {"a negative level", whole("level", -1), level, "0", 1},
        {"music above full", real("music", 1.5f), music, std::to_string(0.5f), 1},
        // Dates that do not parse.
        {"no 30 February", text("datetime", "30-02-2027"), week, "11-10-2019", 1},
        {"a time for a date", text("datetime", "06/01/2027:10:00:00"), week, "11-10-2019", 1},
        {"no hour 24", text("lasttimespin", "06/01/2027:24:00:00"), spin, "13/10/2019:18:00:00", 1},
        {"an empty time", text("lasttimewatchads", ""), video, "13/10/2019:18:00:00", 1},
        {"a time with a newline", text("lasttimewatchads", "06/01/2027\n:10:00:00"), video,
         "13/10/2019:18:00:00", 1},
        // Good values read as they stand, without a word.
        {"a negative balance", whole("coins", -300), coins, "-300", 0},
        {"an int volume", whole("music", 1), music, std::to_string(1.0f), 0},
        {"a real date", text("datetime", "29-02-2028"), week, "29-02-2028", 0},
        {"a real time", text("lasttimespin", "31/12/9999:23:59:59"), spin, "31/12/9999:23:59:59",
         0},
        {"nothing saved", [](engine::Store&) {}, level, "0", 0},
    };
    engine::setLogQuiet(true);
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Store store = engine::Store::inMemory();
        c.save(store);
        engine::resetLogCounters();
        EXPECT_EQ(c.read(store), c.expected);
        EXPECT_EQ(engine::logCounters().warnings, c.warnings);
        EXPECT_EQ(engine::logCounters().errors, 0);
    }
    engine::setLogQuiet(false);
}

TEST(Progress, SecondsSinceASavedTimeStayInRangeForAnyTwoDates) {
    const engine::DateTime first{0, 1, 1, 0, 0, 0}, last{9999, 12, 31, 23, 59, 59};
    const engine::DateTime spin{2027, 1, 6, 10, 0, 0}, later{2027, 1, 6, 10, 9, 59};
    EXPECT_EQ(Progress::secondsSince(spin, later), 599);
    EXPECT_EQ(Progress::secondsSince(later, spin), -599);
    EXPECT_EQ(Progress::secondsSince(first, last), Progress::kMaxCount);
    EXPECT_EQ(Progress::secondsSince(last, first), -Progress::kMaxCount);
}

}  // namespace

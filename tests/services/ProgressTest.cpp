/*
 * Checks how saved progress passes between the key-value store and the game. Values are put in
 * either through Progress, which clamps them into the key's range, or straight into the store,
 * which lets the tests plant values that Progress itself would not write. Reading is stricter than
 * writing: a value of the wrong type or out of range gives the key's default, not the nearest
 * limit. Bows work as an overlay, in which saved fields replace those of the bow file only where
 * they are acceptable. Single values and coins are saved at once, while bow changes stay pending
 * until the caller saves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "TempFolder.h"
#include "data/DataBow.h"
#include "engine/DateFormat.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "services/Progress.h"

namespace {

// The store is empty, so each read here can only return the default that belongs to the key. A
// changed default changes what a new player starts with, for instance the 200 coins.
TEST(Progress, FreshInstallDefaults) {
    const engine::Store store = engine::Store::inMemory();
    struct Case {
        Progress::IntKey key;
        int expected;
    };
    const Case ints[] = {{Progress::level, 0},  {Progress::tripleArrow, 1}, {Progress::shield, 1},
                         {Progress::plusHP, 1}, {Progress::firer, 1},       {Progress::coins, 200},
                         {Progress::score, 0},  {Progress::rated, 0},       {Progress::watched, 0},
                         {Progress::spined, 0}, {Progress::firstTime, 0}};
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

TEST(Progress, EveryWriteIsSaved) {
    const testsupport::TempFolder dir("progress");
    const auto file = dir.path() / "progress.db";
    {
        engine::Store store = engine::Store::open(file);
        Progress::write(store, Progress::coins, 150);
        Progress::write(store, Progress::music, 0.25f);
        Progress::write(store, Progress::dateTime, "01-02-2027");
        Progress::writeClaim(store, 3, 1);
        // Asked while the store is still open, which shows that the writes saved themselves and
        // did not wait for the store to close.
        EXPECT_FALSE(store.hasPendingWrites());
    }
    const engine::Store again = engine::Store::open(file);
    EXPECT_EQ(Progress::read(again, Progress::coins), 150);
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
    // The rows sit on both sides of the limits. `rated` accepts -10 but not -11 or 2, and those
    // two read as 0; coins may be negative, so -50 stays -50, while the smallest int falls back to
    // 200. That int is spelled as a subtraction because 2147483648 does not fit an int before the
    // minus sign is applied.
    const Case ints[] = {
        {Progress::level, 2147483647, 0},
        {Progress::level, -4, 0},
        {Progress::level, 35, 35},
        {Progress::coins, -50, -50},
        {Progress::coins, -2147483647 - 1, 200},
        {Progress::coins, 0, 0},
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
        // Goes past Progress::write, which would pull the number into range first and leave
        // nothing for the reader to reject.
        store.setInt(c.key.name, c.stored);
        EXPECT_EQ(Progress::read(store, c.key), c.read);
    }
    store.setString("coins", "lots");
    EXPECT_EQ(Progress::read(store, Progress::coins), 200) << "a text where a number is";
    store.setInt("claim2", 5);
    EXPECT_EQ(Progress::readClaim(store, 2), 0);
    store.setFloat("music", 7.5f);
    EXPECT_FLOAT_EQ(Progress::read(store, Progress::music), 0.5f);
    // Slightly below the range gives the default 0.5, not the nearest limit 0: the reader does not
    // clamp.
    store.setFloat("sound", -0.1f);
    EXPECT_FLOAT_EQ(Progress::read(store, Progress::sound), 0.5f);
}

TEST(Progress, CountingUpStopsAtTheTopOfTheRangeInsteadOfOverflowing) {
    engine::Store store = engine::Store::inMemory();
    const int top = Progress::kMaxCount;
    // The plain sum would be 65 above the top, and the result stops at the top.
    EXPECT_EQ(Progress::addClamped(Progress::coins, top - 10, 75), top);
    // Added as ints these two would overflow, which is undefined behaviour, so the sum must be
    // formed or bounded in some wider way before it is clamped.
    EXPECT_EQ(Progress::addClamped(Progress::coins, 2147483647, 2147483647), top);
    EXPECT_EQ(Progress::addClamped(Progress::shield, 0, -1), -1);
    EXPECT_EQ(Progress::addClamped(Progress::shield, -2147483647, -2147483647), -top);
    // Each key has its own top: a level stops at 1,000,000, well before the limit used for coins.
    EXPECT_EQ(Progress::addClamped(Progress::level, 1'000'000, 1), 1'000'000);
    EXPECT_EQ(Progress::addClamped(Progress::coins, 150, 50), 200);
    // A write past the range keeps the top, which reads back as itself, not as the default.
    Progress::write(store, Progress::level, 2147483647);
    EXPECT_EQ(Progress::read(store, Progress::level), 1'000'000);
    // The lower end is clamped in the same way: -50 is stored as -10. Planted directly, a value
    // below -10 would have read as the default 0.
    Progress::write(store, Progress::rated, -50);
    EXPECT_EQ(Progress::read(store, Progress::rated), -10);
    Progress::write(store, Progress::music, 3.0f);
    EXPECT_FLOAT_EQ(Progress::read(store, Progress::music), 1.0f);
}

// Ten bows as a bow file gives them: bow 0 owned and equipped, bow 3 unlocked by 4 videos.
DataBow tenBows() {
    // The fields not set here matter as well: the cases below count on no upgrades, no watched
    // videos and, apart from bow 0, no ownership.
    DataBow d;
    d.arrInfoBow.resize(10);
    for (BowInfo& b : d.arrInfoBow) {
        b.atk = 30;
        b.def = 2;
        b.hp = 5;
        b.price = 300;
        b.sprite = "bow_01";
        b.spriteArrow = "arrow_01";
    }
    d.arrInfoBow[0].isBough = true;
    d.arrInfoBow[3].numVideo = 4;
    return d;
}

TEST(Progress, SavedBowsOverlayTheFileAndAnythingOutOfRangeKeepsTheFilesValue) {
    struct Case {
        const char* key;
        int stored;
        int bow;
        // A pointer to the BowInfo member to check, so one table can cover several int fields.
        // isBough is a bool and does not fit this type, hence the null.
        int BowInfo::*field;  // null: isBough
        int expected;
    };
    // Rows for the same key show where the limit lies: 5 upgrades are accepted, 6 leave the file's
    // 0. In the last row the key saved is the video count but the field checked is ownership: bow
    // 3 asks for 4 videos, so a saved 4 makes it owned without any "owned" key.
    const Case cases[] = {
        {"bowatk2", 45, 2, &BowInfo::atk, 45},
        {"bowatk2", 0, 2, &BowInfo::atk, 30},  // an arrow must hurt
        {"bowdef2", -5, 2, &BowInfo::def, 2},
        {"bowhp2", kMaxBowStat + 1, 2, &BowInfo::hp, 5},
        {"bowupgraded2", 5, 2, &BowInfo::numUpgraded, 5},
        {"bowupgraded2", 6, 2, &BowInfo::numUpgraded, 0},
        {"bowvideos3", 2, 3, &BowInfo::numVideoWatched, 2},
        {"bowvideos3", -1, 3, &BowInfo::numVideoWatched, 0},
        {"bowowned2", 1, 2, nullptr, 1},
        {"bowowned2", 7, 2, nullptr, 0},
        {"bowowned0", 0, 0, nullptr, 1},   // ownership never goes back
        {"bowvideos3", 4, 3, nullptr, 1},  // every video watched owns the bow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        engine::Store store = engine::Store::inMemory();
        store.setInt(c.key, c.stored);
        // A new copy for each case, since readBows changes the bows in place and an earlier
        // overlay would otherwise show through.
        DataBow bows = tenBows();
        Progress::readBows(store, bows);
        const BowInfo& b = bows.arrInfoBow[static_cast<size_t>(c.bow)];
        EXPECT_EQ(c.field ? b.*c.field : int{b.isBough}, c.expected);
    }
}

TEST(Progress, TheSavedEquippedBowCountsOnlyWhenItIsAnOwnedBowOfTheFile) {
    struct Case {
        int owned;  // saved as owned besides bow 0, or -1
        int current;
        int expected;
    };
    // In order: an owned bow is accepted; bow 4 without ownership is refused; 10 is one past the
    // last of the ten bows; -1 is below the first. Each refusal ends at bow 0, which the file
    // gives as owned.
    const Case cases[] = {{4, 4, 4}, {-1, 4, 0}, {4, 10, 0}, {4, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        engine::Store store = engine::Store::inMemory();
        if (c.owned >= 0) store.setInt(Progress::bowKeyName("owned", c.owned), 1);
        store.setInt(Progress::kCurrentBowKey, c.current);
        DataBow bows = tenBows();
        Progress::readBows(store, bows);
        EXPECT_EQ(bows.currentBow, c.expected);
        // Whatever was saved, the bows after the overlay must still pass the check for bow data,
        // equipped bow included.
        EXPECT_FALSE(validateDataBow(bows, "saved"));
    }
}

TEST(Progress, ABowWrittenAndReadBackIsTheSameBow) {
    engine::Store store = engine::Store::inMemory();
    DataBow bows = tenBows();
    BowInfo& b = bows.arrInfoBow[6];
    b.isBough = true;
    b.numUpgraded = 3;
    b.atk += 15;
    b.def += 15;
    b.hp += 15;
    b.numVideoWatched = 1;
    Progress::setBow(store, 6, b);
    Progress::setCurrentBow(store, 6);
    EXPECT_TRUE(store.hasPendingWrites()) << "the caller saves, with the coins it spent";
    // Starts again from the file's values, so the raised stats below can only come from the store.
    // They are saved as totals, not as increases: 30 + 15 is stored and read as 45.
    DataBow fresh = tenBows();
    Progress::readBows(store, fresh);
    const BowInfo& r = fresh.arrInfoBow[6];
    EXPECT_TRUE(r.isBough);
    EXPECT_EQ(r.numUpgraded, 3);
    EXPECT_EQ(r.atk, 45);
    EXPECT_EQ(r.def, 17);
    EXPECT_EQ(r.hp, 20);
    EXPECT_EQ(r.numVideoWatched, 1);
    EXPECT_EQ(fresh.currentBow, 6);
}

TEST(Progress, CoinsAreAddedToWhatTheStoreHoldsAndSavedAtOnce) {
    engine::Store store = engine::Store::inMemory();
    EXPECT_EQ(Progress::readCoins(store), 200);
    EXPECT_EQ(Progress::addCoins(store, -50), 150);
    // Changes the balance behind Progress's back. A remembered balance would give 155 on the next
    // line; 1005 shows that the store is read again for each addition.
    store.setInt("coins", 1000);  // another writer of the balance
    EXPECT_EQ(Progress::addCoins(store, 5), 1005);
    EXPECT_FALSE(store.hasPendingWrites());
    // 1005 plus the largest int would not fit an int, so the sum stops at the limit for counts.
    EXPECT_EQ(Progress::addCoins(store, 2147483647), Progress::kMaxCount);
}

}  // namespace

namespace {

// What one saved value reads as, through the reader the game uses for its key.
struct BadValue {
    const char* what;
    std::function<void(engine::Store&)> save;
    // Returns text whatever the type of the value, so that ints, floats and dates can share one
    // table and one comparison.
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
// Parses the saved text and formats the result with the key's own pattern, so a good date comes
// back exactly as it was saved and a bad one as the default date.
std::string dateOf(const engine::Store& s, Progress::StringKey k) {
    return engine::formatDateTime(Progress::readDate(s, k), k.pattern);
}

TEST(Progress, EveryBadSavedValueReadsAsItsDefaultWithOneLogLine) {
    using Progress::StringKey;
    // The key is captured as a view, which does not own its characters. That holds because the
    // keys passed below are string literals, which live as long as the program; the value is
    // copied into the lambda.
    const auto text = [](std::string_view key, std::string value) {
        return [key, value](engine::Store& s) { s.setString(key, value); };
    };
    const auto whole = [](std::string_view key, int value) {
        return [key, value](engine::Store& s) { s.setInt(key, value); };
    };
    const auto real = [](std::string_view key, float value) {
        return [key, value](engine::Store& s) { s.setFloat(key, value); };
    };
    const auto coins = [](const engine::Store& s) { return intOf(s, Progress::coins); };
    const auto level = [](const engine::Store& s) { return intOf(s, Progress::level); };
    const auto music = [](const engine::Store& s) { return floatOf(s, Progress::music); };
    const auto spin = [](const engine::Store& s) { return dateOf(s, Progress::lastTimeSpin); };
    const auto video = [](const engine::Store& s) { return dateOf(s, Progress::lastTimeWatchAds); };
    const auto week = [](const engine::Store& s) { return dateOf(s, Progress::dateTime); };
    // The row with the text "0" tells two failures apart: a reader that converted the text would
    // give 0, while the rule demands the key's default of 200. The leap day of 2028 is a real date
    // and passes without a warning, as does a volume saved as the int 1.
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
    // The quiet setting is shared by the whole process, so it is remembered here and put back
    // after the loop for the tests that follow. The counters keep counting while the log is quiet.
    const bool wasQuiet = engine::logQuiet();
    engine::setLogQuiet(true);
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Store store = engine::Store::inMemory();
        c.save(store);
        // Reset after the save and just before the read, so only lines logged by the read are
        // counted.
        engine::resetLogCounters();
        EXPECT_EQ(c.read(store), c.expected);
        EXPECT_EQ(engine::logCounters().warnings, c.warnings);
        EXPECT_EQ(engine::logCounters().errors, 0);
    }
    engine::setLogQuiet(wasQuiet);
}

TEST(Progress, SecondsSinceASavedTimeStayInRangeForAnyTwoDates) {
    // The two outer dates are nearly 10,000 years apart, about 315 thousand million seconds, far
    // more than an int can hold; the result must stop at the limit in both directions. The inner
    // pair is 9 minutes 59 seconds apart, 9 * 60 + 59 = 599, with the sign telling which came
    // first.
    const engine::DateTime first{0, 1, 1, 0, 0, 0}, last{9999, 12, 31, 23, 59, 59};
    const engine::DateTime spin{2027, 1, 6, 10, 0, 0}, later{2027, 1, 6, 10, 9, 59};
    EXPECT_EQ(Progress::secondsSince(spin, later), 599);
    EXPECT_EQ(Progress::secondsSince(later, spin), -599);
    EXPECT_EQ(Progress::secondsSince(first, last), Progress::kMaxCount);
    EXPECT_EQ(Progress::secondsSince(last, first), -Progress::kMaxCount);
}

}  // namespace

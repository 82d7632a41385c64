/*
 * Writes, damages and reopens a key-value save in a real SQLite file and checks which values
 * survive and what gets logged. Many tests write through one Store in an inner scope, let it
 * close, and open a second one on the same path, so the values read back must come from the file.
 * Others change the file from outside with raw bytes or SQL, or kill a child process that holds it
 * open. The fixture gives each test its own folder, a clock that stands still and log counters at
 * zero, which is why tests can assert exact numbers of warnings and errors.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Store.h"

namespace {

namespace fs = std::filesystem;
using engine::Store;

// A file that cannot be opened reads as an empty string, so callers that need content check the
// size or the existence themselves.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The length is passed explicitly so zero bytes are written too, and the
// stream closes on return, before a store opens the file.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The generator's output is fixed by the C++ standard, so the same size and seed give the same
// bytes in each run and a failure can be repeated.
std::string garbage(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

// Runs SQL on a database file directly, to build files the game would not write.
void rawSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    // SQLite allocates the message, so it is copied before it is freed. The handle is closed
    // before the result is asserted, because a failed ASSERT returns at once, and only from this
    // helper, not from the test that called it.
    const std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Files in `dir` whose names hold `part`.
std::vector<fs::path> filesWith(const fs::path& dir, const std::string& part) {
    std::vector<fs::path> found;
    // Looks at this folder alone, not below it. The iterator gives no fixed order, so callers must
    // not rely on the order of the result.
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().find(part) != std::string::npos) found.push_back(e.path());
    }
    return found;
}

class StoreTest : public testing::Test {
  protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The counter separates tests within one process, the process id separates test runs side
        // by side, and the random number guards against a folder left behind by an earlier process
        // with the same id.
        dir_ = fs::temp_directory_path() /
               ("archer-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                "-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        file_ = dir_ / "progress.db";
        // The quiet flag lives outside the fixture, so its old value is kept here and put back in
        // TearDown.
        logWasQuiet_ = engine::logQuiet();
        engine::setLogQuiet(true);
        engine::resetLogCounters();
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(dir_, ec);
        engine::setLogQuiet(logWasQuiet_);
    }

    fs::path dir_;
    bool logWasQuiet_ = false;
    fs::path file_;
    // Stands still at 2024-03-05 07:08:09, which makes the time stamp in the name of a moved file
    // predictable.
    engine::FixedClock clock_{{2024, 3, 5, 7, 8, 9}};
};

TEST_F(StoreTest, EachTypeRoundTripsThroughSaveAndReopen) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"level", 12}, {"rated", -10}, {"zero", 0}, {"max", INT_MAX}, {"min", INT_MIN}};
    const std::vector<std::pair<std::string, float>> floats = {
        {"music", 0.1f},      {"sound", 0.5f},
        {"whole", 2.0f},      {"tiny", 1.5e-30f},
        {"big", FLT_MAX},     {"negative", -0.75f},
        {"denormal", 1e-45f}, {"inf", std::numeric_limits<float>::infinity()}};
    // The value with a zero byte is built with its length, 3; from a plain literal it would stop
    // after "a" and test nothing special.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"lasttimewatchads", "13/10/2019:18:00:00"},
        {"empty", ""},
        {"utf8", "Lưới cưa \xe2\x9c\x93"},
        {"nul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'x')}};
    {
        Store store = Store::open(file_, clock_);
        ASSERT_EQ(store.backing(), Store::Backing::File);
        for (const auto& [k, v] : ints) store.setInt(k, v);
        for (const auto& [k, v] : floats) store.setFloat(k, v);
        for (const auto& [k, v] : strings) store.setString(k, v);
        ASSERT_TRUE(store.save());
        EXPECT_FALSE(store.hasPendingWrites());
    }
    Store store = Store::open(file_, clock_);
    // The defaults 7, 7.0 and "?" differ from every stored value, so a lost key cannot pass as a
    // correct read. The comparison of floats is exact on purpose: even the smallest denormal and
    // infinity must come back unchanged.
    for (const auto& [k, v] : ints) EXPECT_EQ(store.getInt(k, 7), v) << k;
    for (const auto& [k, v] : floats) EXPECT_EQ(store.getFloat(k, 7.0f), v) << k;
    for (const auto& [k, v] : strings) EXPECT_EQ(store.getString(k, "?"), v) << k;
    // A float that happens to be whole is still a float after the trip through the file.
    EXPECT_EQ(store.getInt("whole", -1), -1);
    EXPECT_EQ(engine::logCounters().warnings, 0);
    EXPECT_EQ(engine::logCounters().errors, 0);
}

TEST_F(StoreTest, KeysListsWhatTheFileHoldsAndEverySaveThatWritesIsReported) {
    {
        Store store = Store::open(file_, clock_);
        // Counts the callbacks: one for the first save, none for the two saves with nothing new to
        // write, and a second once "music" is added.
        int saves = 0;
        store.onSaved([&] { ++saves; });
        store.setInt("level", 3);
        store.setString("datetime", "06-01-2027");
        EXPECT_TRUE(store.save());
        EXPECT_EQ(saves, 1);
        EXPECT_TRUE(store.save());  // nothing to write: no save to report
        EXPECT_EQ(saves, 1);
        store.setInt("level", 3);  // the value it holds: nothing to write either
        EXPECT_TRUE(store.save());
        EXPECT_EQ(saves, 1);
        store.setFloat("music", 0.25f);
        EXPECT_TRUE(store.save());
        EXPECT_EQ(saves, 2);
        store.setInt("coins", 5);  // never saved
    }
    const Store again = Store::open(file_, clock_);
    // The keys come back in alphabetical order although "level" was set first, and "coins" is
    // missing because no save followed it.
    EXPECT_EQ(again.keys(), (std::vector<std::string>{"datetime", "level", "music"}));
}

TEST_F(StoreTest, HundredsOfSavesLeaveTheFileAndItsLogTheSizeOfTheirValues) {
    Store store = Store::open(file_, clock_);
    ASSERT_EQ(store.backing(), Store::Backing::File);
    // A long session: every coin picked up is saved on its own.
    for (int i = 0; i < 400; ++i) {
        store.setInt("coins", i);
        store.setString("lasttimespin", std::to_string(i % 60));
        ASSERT_TRUE(store.save());
    }
    std::error_code ec;
    // Measured while the store is still open, since SQLite normally copies the log into the
    // database and deletes it when the last connection closes. Each save changes at least one
    // page, so with 4096-byte pages 400 saves would pile up about 1.6 MB if the log were never
    // reused. A log file that is absent counts as size 0.
    const auto wal = fs::file_size(fs::path(file_.string() + "-wal"), ec);
    EXPECT_LE(ec ? 0 : wal, 160u * 1024) << "the write-ahead log keeps growing";
    EXPECT_LE(fs::file_size(file_), 16u * 1024);
    EXPECT_EQ(store.getInt("coins", -1), 399);
}

TEST_F(StoreTest, MissingKeysGiveTheReadersDefault) {
    Store store = Store::open(file_, clock_);
    EXPECT_FALSE(store.hasKey("coins"));
    // The default is handed back but not remembered: asking again with 300 gives 300, not the 200
    // from the first call, and the save below has nothing to write.
    EXPECT_EQ(store.getInt("coins", 200), 200);
    EXPECT_EQ(store.getInt("coins", 300), 300);
    EXPECT_EQ(store.getFloat("music", 0.5f), 0.5f);
    EXPECT_EQ(store.getString("datetime", "11-10-2019"), "11-10-2019");
    EXPECT_TRUE(store.save());
}

TEST_F(StoreTest, ReadsOfAnotherTypeFollowTheRule) {
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // Stored: "i" = int 7, "f" = float 2.5, "s" = string "12"; defaults -1, -1.0, "def".
    const std::vector<Case> cases = {
        {"i", 7, 7.0f, "def"},       // an int widens to a float, nothing else
        {"f", -1, 2.5f, "def"},      // a float is never truncated into an int
        {"s", -1, -1.0f, "12"},      // text is never parsed into a number
        {"none", -1, -1.0f, "def"},  // missing
    };
    {
        Store store = Store::open(file_, clock_);
        store.setInt("i", 7);
        store.setFloat("f", 2.5f);
        store.setString("s", "12");
        ASSERT_TRUE(store.save());
    }
    // The same table is checked twice: on values that never left memory and on values read back
    // from the file, so a type lost in storage would show up in the second pass only.
    for (const bool reopened : {false, true}) {
        Store store = reopened ? Store::open(file_, clock_) : Store::inMemory();
        if (!reopened) {
            store.setInt("i", 7);
            store.setFloat("f", 2.5f);
            store.setString("s", "12");
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.key << (reopened ? " reopened" : " in memory"));
            EXPECT_EQ(store.getInt(c.key, -1), c.asInt);
            EXPECT_EQ(store.getFloat(c.key, -1.0f), c.asFloat);
            EXPECT_EQ(store.getString(c.key, "def"), c.asString);
        }
    }
}

TEST_F(StoreTest, WritingAnotherTypeReplacesTheType) {
    {
        Store store = Store::open(file_, clock_);
        store.setString("k", "text");
        ASSERT_TRUE(store.save());
        // The text is already in the file, so this save has to replace a row of another type.
        // Afterwards a read as text gives the default, not the old value or "5".
        store.setInt("k", 5);
        ASSERT_TRUE(store.save());
    }
    Store store = Store::open(file_, clock_);
    EXPECT_EQ(store.getInt("k", 0), 5);
    EXPECT_EQ(store.getString("k", "gone"), "gone");
}

TEST_F(StoreTest, UnsavedWritesAreSeenButNotKept) {
    {
        Store store = Store::open(file_, clock_);
        store.setInt("kept", 1);
        ASSERT_TRUE(store.save());
        // Both changes are visible to reads at once but still pending when the scope ends. Closing
        // a store does not save, so the reopened one finds 1 for "kept" and no "lost".
        store.setInt("kept", 2);
        store.setInt("lost", 3);
        EXPECT_TRUE(store.hasPendingWrites());
        EXPECT_EQ(store.getInt("kept", 0), 2);
        EXPECT_EQ(store.getInt("lost", 0), 3);
    }
    Store store = Store::open(file_, clock_);
    EXPECT_EQ(store.getInt("kept", 0), 1);
    EXPECT_FALSE(store.hasKey("lost"));
    // Writing what is already there leaves nothing to save.
    store.setInt("kept", 1);
    EXPECT_FALSE(store.hasPendingWrites());
}

TEST_F(StoreTest, HostileKeysAndValuesAreBoundNotSpliced) {
    const std::vector<std::string> keys = {
        "x'); DROP TABLE kv;--", "a\"b", "claim0; DELETE FROM kv", "%s%n", "'", "?1", ""};
    {
        Store store = Store::open(file_, clock_);
        store.setInt("level", 4);
        // Each key gets its own number, 100 for the first, 101 for the next, so two keys that
        // ended up in one row would be noticed. The "#s" key holds text beside it without
        // replacing the number. "level" is there to show that the rest of the table was left
        // alone.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            store.setInt(keys[i], static_cast<int>(i) + 100);
            store.setString(keys[i] + "#s", "'); DROP TABLE kv;--");
        }
        ASSERT_TRUE(store.save());
    }
    Store store = Store::open(file_, clock_);
    EXPECT_EQ(store.getInt("level", 0), 4);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store.getInt(keys[i], 0), static_cast<int>(i) + 100) << keys[i];
        EXPECT_EQ(store.getString(keys[i] + "#s", ""), "'); DROP TABLE kv;--") << keys[i];
    }
    EXPECT_EQ(engine::logCounters().warnings, 0);
}

TEST_F(StoreTest, NanIsRefusedAndTheOldValueKept) {
    Store store = Store::inMemory();
    // The stored 0.25 differs from the default 0.5 used below, so the read tells a kept value from
    // a dropped key.
    store.setFloat("music", 0.25f);
    store.setFloat("music", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store.getFloat("music", 0.5f), 0.25f);
    EXPECT_EQ(engine::logCounters().warnings, 1);
}

// Killed as a phone kills a game in the background: no destructors, no atexit, no flushing.
[[noreturn]] void killSelf() {
    // SIGKILL cannot be caught or ignored. The _exit after it keeps the [[noreturn]] promise,
    // since the compiler does not know that raise will not come back.
    raise(SIGKILL);
    _exit(99);  // not reached
}

// Runs `body` in a child process; the body ends by calling killSelf() while its store is
// still open. A body that returns instead fails the test.
void inKilledChild(const std::function<void()>& body) {
    // The child works on a copy of this process's memory, so nothing it sets reaches the parent
    // except through the file. It leaves with _exit so that it does not run the parent's exit
    // handlers or flush its copied output buffers.
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        body();
        _exit(98);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child that ended normally is reported with its code: 98 means the body returned, and other
    // codes come from the body and tell which of its steps failed.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
}

std::string key(const char* kind, int i) {
    return std::string(kind) + std::to_string(i);
}

TEST_F(StoreTest, SavedWritesSurviveAKillRightAfterSaveAndLaterOnesAreAbsent) {
    constexpr int kKeys = 400;
    inKilledChild([&] {
        engine::setLogQuiet(true);
        Store store = Store::open(file_, clock_);
        if (store.backing() != Store::Backing::File) _exit(2);
        // The first save stores i * 3 under each "i" key and the second replaces the even ones by
        // -i. So key 4 goes from 12 to -4, while key 5 stays at 15.
        for (int i = 0; i < kKeys; ++i) {
            store.setInt(key("i", i), i * 3);
            store.setFloat(key("f", i), static_cast<float>(i) * 0.25f);
            store.setString(key("s", i), "value " + std::to_string(i));
        }
        if (!store.save()) _exit(3);
        // A second save that changes half of them.
        for (int i = 0; i < kKeys; i += 2) store.setInt(key("i", i), -i);
        if (!store.save()) _exit(4);
        // Pending when the kill comes: must leave no trace.
        for (int i = 0; i < kKeys; ++i) {
            // Overwrites saved keys as well as adding new ones, so the check can tell both a
            // half-applied change and a stray new key.
            store.setInt(key("i", i), 777777);
            store.setString(key("late", i), "never saved");
        }
        killSelf();
    });

    Store store = Store::open(file_, clock_);
    // The killed process had no chance to close the database. SQLite recovers the committed part
    // from the log it finds, and that must count as a normal open: no warning, no error, no file
    // moved aside.
    ASSERT_EQ(store.backing(), Store::Backing::File);
    EXPECT_EQ(engine::logCounters().warnings, 0);
    EXPECT_EQ(engine::logCounters().errors, 0);
    EXPECT_TRUE(filesWith(dir_, "corrupt").empty());
    for (int i = 0; i < kKeys; ++i) {
        // The default 1 can never be an expected value: even keys hold zero or less, and odd keys
        // hold multiples of 3.
        ASSERT_EQ(store.getInt(key("i", i), 1), i % 2 == 0 ? -i : i * 3) << i;
        ASSERT_EQ(store.getFloat(key("f", i), -1.0f), static_cast<float>(i) * 0.25f) << i;
        ASSERT_EQ(store.getString(key("s", i), ""), "value " + std::to_string(i)) << i;
        ASSERT_FALSE(store.hasKey(key("late", i))) << i;
    }
    // And the file is still good for writing.
    store.setInt("after", 1);
    EXPECT_TRUE(store.save());
}

TEST_F(StoreTest, UnusableFileIsMovedAsideAndAFreshStoreRuns) {
    // Each make function puts something at the save path that cannot be used as a save; the loop
    // then expects the same outcome for all of them.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"garbage bytes", [](const fs::path& f) { writeBytes(f, garbage(8192, 1)); }},
        {"short text", [](const fs::path& f) { writeBytes(f, "not a db"); }},
        {"database of something else",
         [](const fs::path& f) { rawSql(f, "CREATE TABLE scores (name TEXT, points INT)"); }},
        {"our table without a unique key",
         [](const fs::path& f) { rawSql(f, "CREATE TABLE kv (key TEXT, value)"); }},
        {"damaged pages",
         [this](const fs::path& f) {
             {
                 Store s = Store::open(f, clock_);
                 // 500 values of 200 bytes are 100,000 bytes, about 25 pages of 4096, so the third
                 // page, at offset 8192, lies well inside the file.
                 for (int i = 0; i < 500; ++i) s.setString(key("k", i), std::string(200, 'v'));
                 ASSERT_TRUE(s.save());
             }
             // The store above is closed by now, so its log has been merged into the main file and
             // these bytes are the whole database.
             std::string bytes = readBytes(f);
             ASSERT_GT(bytes.size(), 4096u * 4);
             const std::string junk = garbage(4096, 2);
             bytes.replace(4096 * 2, junk.size(), junk);  // wipe the third page
             writeBytes(f, bytes);
         }},
        {"a folder in the way", [](const fs::path& f) { fs::create_directories(f / "x"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the last case's save and its moved copy. All cases expect the same stamped name,
        // so a leftover would make the existence check meaningless.
        fs::remove_all(file_);
        for (const auto& p : filesWith(dir_, "corrupt")) fs::remove_all(p);
        c.make(file_);
        const bool isFile = fs::is_regular_file(file_);
        // Taken before the store opens the path, to prove later that moving aside keeps the bytes.
        // A folder has no bytes to compare and is checked for existence only.
        const std::string original = isFile ? readBytes(file_) : "";
        // Reset after make, because preparing the damaged save opens a store of its own.
        engine::resetLogCounters();

        const fs::path aside = dir_ / "progress.db.corrupt-20240305-070809";
        {
            Store store = Store::open(file_, clock_);
            EXPECT_EQ(store.backing(), Store::Backing::File);
            EXPECT_EQ(engine::logCounters().warnings, 1);
            EXPECT_EQ(engine::logCounters().errors, 0);
            ASSERT_TRUE(fs::exists(aside));
            if (isFile) {
                // Compares inside EXPECT_TRUE so that a failure prints the short message and not
                // thousands of binary bytes.
                EXPECT_TRUE(readBytes(aside) == original) << "moved file differs from the original";
            }
            // "k0" was in the save with damaged pages: the fresh store starts empty and does not
            // pick up what might still be readable.
            EXPECT_FALSE(store.hasKey("k0"));
            store.setInt("level", 3);
            EXPECT_TRUE(store.save());
        }
        Store store = Store::open(file_, clock_);
        EXPECT_EQ(store.getInt("level", 0), 3);
        EXPECT_EQ(engine::logCounters().warnings, 1);  // the fresh file opens cleanly
    }
}

TEST_F(StoreTest, AnEmptyFileIsAFreshStoreNotACorruptOne) {
    // SQLite treats a file of length zero as a new, empty database, so there is nothing to move
    // aside or warn about.
    writeBytes(file_, "");
    Store store = Store::open(file_, clock_);
    EXPECT_EQ(store.backing(), Store::Backing::File);
    EXPECT_EQ(engine::logCounters().warnings, 0);
    EXPECT_TRUE(filesWith(dir_, "corrupt").empty());
    store.setInt("level", 1);
    EXPECT_TRUE(store.save());
}

TEST_F(StoreTest, ASecondCorruptionInTheSameSecondKeepsTheFirstCopy) {
    // The clock does not move, so both damaged files ask for the same stamped name. The second
    // must get another name and not replace the first copy; the healthy open in between must move
    // nothing, which leaves two files and two warnings.
    const std::string first = garbage(4096, 10);
    const std::string second = garbage(4096, 11);
    writeBytes(file_, first);
    { Store s = Store::open(file_, clock_); }
    { Store s = Store::open(file_, clock_); }  // healthy now: nothing moved
    writeBytes(file_, second);
    { Store s = Store::open(file_, clock_); }
    const auto moved = filesWith(dir_, "corrupt");
    ASSERT_EQ(moved.size(), 2u);
    std::vector<std::string> contents;
    for (const auto& p : moved) contents.push_back(readBytes(p));
    EXPECT_NE(std::find(contents.begin(), contents.end(), first), contents.end());
    EXPECT_NE(std::find(contents.begin(), contents.end(), second), contents.end());
    EXPECT_EQ(engine::logCounters().warnings, 2);
}

TEST_F(StoreTest, AFolderThatCannotBeMadeFallsBackToMemory) {
    writeBytes(dir_ / "blocker", "a file where a folder should be");
    // The path leads through a regular file, so its parent folder cannot be created. The error is
    // logged once, at opening; the failed save below adds no second one.
    Store store = Store::open(dir_ / "blocker" / "progress.db", clock_);
    EXPECT_EQ(store.backing(), Store::Backing::MemoryFallback);
    EXPECT_EQ(engine::logCounters().errors, 1);
    EXPECT_EQ(engine::logCounters().warnings, 0);
    store.setInt("coins", 250);
    EXPECT_EQ(store.getInt("coins", 200), 250);
    EXPECT_FALSE(store.save());  // nothing can be kept, and it says so
    EXPECT_EQ(engine::logCounters().errors, 1);
    EXPECT_EQ(readBytes(dir_ / "blocker"), "a file where a folder should be");
}

TEST_F(StoreTest, InMemoryStoreSavesWithoutAFile) {
    Store store = Store::inMemory();
    EXPECT_EQ(store.backing(), Store::Backing::Memory);
    EXPECT_TRUE(store.path().empty());
    store.setString("datetime", "14-10-2019");
    // A store asked to live in memory reports success and has nothing pending. That differs from
    // the fallback after a failed open, where save returns false.
    EXPECT_TRUE(store.save());
    EXPECT_FALSE(store.hasPendingWrites());
    EXPECT_EQ(store.getString("datetime", ""), "14-10-2019");
}

using testsupport::ScopedEnv;

TEST_F(StoreTest, SavePathComesFromTheFlagThenTheEnvironment) {
    const engine::SaveFolder where{"STORE_TEST_SAVE_DIR", "TestMaker", "TestGame"};
    const fs::path fromFlag = dir_ / "flag" / "nested";
    const fs::path fromEnv = dir_ / "env";
    {
        ScopedEnv env("STORE_TEST_SAVE_DIR", fromEnv.c_str());
        // The variable is set as well, so this shows that the flag wins. The call also creates the
        // folder, including missing parents, which the directory checks confirm.
        EXPECT_EQ(engine::defaultStorePath(fromFlag.string(), where), fromFlag / "progress.db");
        EXPECT_TRUE(fs::is_directory(fromFlag));
        EXPECT_EQ(engine::defaultStorePath({}, where), fromEnv / "progress.db");
        EXPECT_TRUE(fs::is_directory(fromEnv));
    }
    {
        // Neither: the per-user data folder, kept inside the test folder here.
        ScopedEnv env("STORE_TEST_SAVE_DIR", "");
        // Points the per-user data folder into the test folder, so the real one of whoever runs
        // the tests is not touched.
        ScopedEnv data("XDG_DATA_HOME", (dir_ / "xdg").c_str());
        EXPECT_EQ(engine::defaultStorePath({}, where),
                  dir_ / "xdg" / "TestMaker" / "TestGame" / "progress.db");
        EXPECT_TRUE(fs::is_directory(dir_ / "xdg" / "TestMaker" / "TestGame"));
        // A program that names no per-user folder keeps its save in memory.
        EXPECT_TRUE(engine::defaultStorePath({}, {"STORE_TEST_SAVE_DIR", "", ""}).empty());
        // Nor does a variable read without a name.
        ScopedEnv set("STORE_TEST_SAVE_DIR", fromEnv.c_str());
        // The variable holds a folder again, but no variable name is given, so it is not looked up
        // and the per-user folder is used.
        EXPECT_EQ(engine::defaultStorePath({}, {"", "TestMaker", "TestGame"}),
                  dir_ / "xdg" / "TestMaker" / "TestGame" / "progress.db");
    }
}

TEST_F(StoreTest, TheIntegrityCheckPassesASavedStoreAndNamesDamage) {
    {
        Store s = Store::open(file_, clock_);
        // Enough data for the file to reach past the third page, which is overwritten below; the
        // size assertion confirms it before the damage is done.
        for (int i = 0; i < 500; ++i) s.setString(key("k", i), std::string(200, 'v'));
        ASSERT_TRUE(s.save());
    }
    EXPECT_EQ(Store::checkIntegrity(file_), "ok");
    std::string bytes = readBytes(file_);
    ASSERT_GT(bytes.size(), 4096u * 4);
    bytes.replace(4096 * 2, 4096, garbage(4096, 3));  // wipe the third page
    writeBytes(file_, bytes);
    // The result is text: exactly "ok" for a sound file, otherwise a description that must not be
    // empty. A file that is no database and a path with no file must not give "ok" either.
    const std::string damaged = Store::checkIntegrity(file_);
    EXPECT_NE(damaged, "ok");
    EXPECT_FALSE(damaged.empty());
    writeBytes(file_, "not a database at all");
    EXPECT_NE(Store::checkIntegrity(file_), "ok");
    EXPECT_NE(Store::checkIntegrity(dir_ / "missing.db"), "ok");
}

}  // namespace

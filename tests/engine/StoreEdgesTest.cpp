// The save at the edges of the machine: changes that span keys, links and other users'
// files, a newer version's save, a folder removed during the run, a refused write, and the
// lock that keeps a second copy off the same file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "TempFolder.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/SaveLock.h"
#include "engine/Store.h"

namespace {

namespace fs = std::filesystem;
using engine::SaveLock;
using engine::Store;

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs `body` in a child process and returns its exit code (-signal when killed).
int inChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        engine::setLogQuiet(true);
        _exit(body());
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1000;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

class StoreEdges : public testing::Test {
  protected:
    void SetUp() override {
        engine::setLogQuiet(true);
        engine::resetLogCounters();
        fs::create_directories(save_);
        fs::create_directories(outside_);
    }
    void TearDown() override { engine::setLogQuiet(false); }

    testsupport::TempFolder folder_{"store-edges"};
    fs::path save_ = folder_.path() / "save";
    fs::path outside_ = folder_.path() / "someone-else";
    fs::path file_ = save_ / "progress.db";
    engine::FixedClock clock_{{2027, 1, 6, 10, 0, 0}};
};

TEST_F(StoreEdges, AChangeThatSpansKeysLandsWholeOrNotAtAll) {
    {
        Store store = Store::open(file_, clock_);
        store.setInt("coins", 200);
        ASSERT_TRUE(store.save());
    }
    // Killed inside the change, after each part asked for its save: nothing of it is kept.
    const int code = inChild([&] {
        Store store = Store::open(file_, clock_);
        Store::Batch claim(store);
        store.setInt("claim3", 1);
        store.save();
        store.setInt("coins", 300);
        store.save();
        raise(SIGKILL);
        return 0;
    });
    ASSERT_EQ(code, -SIGKILL);
    {
        Store store = Store::open(file_, clock_);
        EXPECT_FALSE(store.hasKey("claim3"));
        EXPECT_EQ(store.getInt("coins", 0), 200);
        // The same change ended normally: both parts, in one save (nested batches wait for
        // the outermost).
        int saves = 0;
        store.onSaved([&] { ++saves; });
        {
            Store::Batch outer(store);
            store.setInt("claim3", 1);
            store.save();
            {
                Store::Batch inner(store);
                store.setInt("coins", 300);
                store.save();
            }
            EXPECT_EQ(saves, 0);
        }
        EXPECT_EQ(saves, 1);
    }
    Store again = Store::open(file_, clock_);
    EXPECT_EQ(again.getInt("claim3", 0), 1);
    EXPECT_EQ(again.getInt("coins", 0), 300);
}

// A save that is not this game's to write: the store keeps to memory, says why, and leaves
// every file outside the save folder as it was (nothing made, nothing written).
TEST_F(StoreEdges, LinksAndOtherUsersFilesAreNeverWrittenNorFollowed) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& save, const fs::path& outside)> prepare;
        const char* says;
    };
    const Case cases[] = {
        {"a link to another file",
         [](const fs::path& save, const fs::path& outside) {
             writeBytes(outside / "theirs.db", "their own file");
             fs::create_symlink(outside / "theirs.db", save / "progress.db");
         },
         "link"},
        {"a dangling link",
         [](const fs::path& save, const fs::path& outside) {
             fs::create_symlink(outside / "made-here.db", save / "progress.db");
         },
         "link"},
        {"a journal that is a link",
         [](const fs::path& save, const fs::path& outside) {
             fs::create_symlink(outside / "journal", save / "progress.db-wal");
         },
         "journal"},
        {"another user's file",
         [](const fs::path& save, const fs::path&) {
             writeBytes(save / "progress.db", "");
             if (::geteuid() == 0) {
                 ASSERT_EQ(::chown((save / "progress.db").c_str(), 65534, 65534), 0);
             }
         },
         "another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(save_);
        fs::remove_all(outside_);
        fs::create_directories(save_);
        fs::create_directories(outside_);
        c.prepare(save_, outside_);
        if (std::string(c.name) == "another user's file" && ::geteuid() != 0) continue;
        const std::string before = readBytes(outside_ / "theirs.db");

        Store store = Store::open(file_, clock_);
        EXPECT_EQ(store.backing(), Store::Backing::MemoryFallback);
        EXPECT_NE(store.saveProblem().find(c.says), std::string::npos) << store.saveProblem();
        store.setInt("coins", 5);
        EXPECT_FALSE(store.save());

        if (std::string(c.says) != "journal") {
            SaveLock::Result result{};
            std::string why;
            EXPECT_EQ(SaveLock::acquire(file_, result, why), nullptr);
            EXPECT_EQ(result, SaveLock::Result::NoLock);
            EXPECT_NE(why.find(c.says), std::string::npos) << why;
        }

        std::vector<std::string> outsideFiles;
        for (const auto& e : fs::directory_iterator(outside_))
            outsideFiles.push_back(e.path().filename().string());
        if (fs::exists(outside_ / "theirs.db")) {
            EXPECT_EQ(readBytes(outside_ / "theirs.db"), before);
            EXPECT_EQ(outsideFiles, std::vector<std::string>{"theirs.db"});
        } else {
            EXPECT_TRUE(outsideFiles.empty()) << outsideFiles.front();
        }
    }
}

TEST_F(StoreEdges, TheLockIsOnTheFileSoAHardLinkInASecondFolderIsTheSameSave) {
    fs::create_directories(outside_);
    SaveLock::Result first{};
    auto held = SaveLock::acquire(file_, first);
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(first, SaveLock::Result::Held);
    fs::create_hard_link(file_, outside_ / "progress.db");

    SaveLock::Result second{};
    std::string why;
    EXPECT_EQ(SaveLock::acquire(outside_ / "progress.db", second, why), nullptr);
    EXPECT_EQ(second, SaveLock::Result::Taken);
    EXPECT_NE(why.find("another copy"), std::string::npos) << why;
    EXPECT_TRUE(held->covers(file_));
    held.reset();
    EXPECT_NE(SaveLock::acquire(outside_ / "progress.db", second), nullptr);
}

// A save that cannot be written (read-only for this user; as root, the file is made
// immutable, since root writes through permissions): the message says what happened and
// what the game does, not SQLite's own words, and the file is left as it was.
TEST_F(StoreEdges, AReadOnlySaveIsSaidInWordsAndLeftAsItIs) {
    {
        Store first = Store::open(file_, clock_);
        first.setInt("level", 3);
        ASSERT_TRUE(first.save());
    }
    const std::string bytes = readBytes(file_);
    const bool root = ::geteuid() == 0;
    if (root) {
        const std::string lock = "chattr +i '" + file_.string() + "' 2>/dev/null";
        if (std::system(lock.c_str()) != 0) GTEST_SKIP() << "no immutable files here";
    } else {
        fs::permissions(file_, fs::perms::owner_read);
    }
    std::string problem;
    Store::Backing backing{};
    int level = 0;
    {
        Store store = Store::open(file_, clock_);
        problem = store.saveProblem();
        backing = store.backing();
        level = store.getInt("level", 0);
        store.setInt("coins", 7);
        store.save();
    }
    if (root) {
        const std::string unlock = "chattr -i '" + file_.string() + "'";
        ASSERT_EQ(std::system(unlock.c_str()), 0);
    } else {
        fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_EQ(backing, Store::Backing::MemoryFallback);
    EXPECT_EQ(problem.find("attempt to write a readonly database"), std::string::npos) << problem;
    EXPECT_NE(problem.find("read-only"), std::string::npos) << problem;
    EXPECT_EQ(readBytes(file_), bytes) << "the save is left as it was";
    EXPECT_EQ(level, 3) << "the saved progress is still read";
}

TEST_F(StoreEdges, ASaveOfANewerVersionIsReadButNeverWritten) {
    {
        Store store = Store::open(file_, clock_);
        store.setInt("coins", 1234);
        store.setString("lasttimespin", "06/01/2027:10:00:00");
        ASSERT_TRUE(store.save());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA user_version = 9", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::string bytes = readBytes(file_);

    Store store = Store::open(file_, clock_);
    EXPECT_EQ(store.backing(), Store::Backing::MemoryFallback);
    EXPECT_EQ(store.getInt("coins", 0), 1234);
    EXPECT_NE(store.saveProblem().find("newer version"), std::string::npos) << store.saveProblem();
    store.setInt("coins", 1);
    EXPECT_FALSE(store.save());
    EXPECT_EQ(readBytes(file_), bytes);
    EXPECT_FALSE(fs::exists(save_ / "progress.db-wal"));
    EXPECT_EQ(engine::logCounters().errors, 1);
}

TEST_F(StoreEdges, ASaveFolderRemovedDuringTheRunIsMadeAgainWithEverything) {
    Store store = Store::open(file_, clock_);
    store.setInt("level", 4);
    ASSERT_TRUE(store.save());
    fs::remove_all(save_);
    store.setInt("coins", 90);
    EXPECT_TRUE(store.save());
    EXPECT_EQ(engine::logCounters().warnings, 1);
    EXPECT_TRUE(store.saveProblem().empty());
    store.setInt("coins", 95);
    EXPECT_TRUE(store.save());
    EXPECT_EQ(engine::logCounters().warnings, 1) << "said once";

    Store again = Store::open(file_, clock_);
    EXPECT_EQ(again.getInt("level", 0), 4);
    EXPECT_EQ(again.getInt("coins", 0), 95);
}

// The file made again is a new file, and the app's lock must move to it before anything is
// written: while the app says no (another copy took the new file first) nothing is written
// and the progress stays in memory; once it says yes, everything is.
TEST_F(StoreEdges, ASaveFileMadeAgainIsWrittenOnlyOnceTheAppMayWriteIt) {
    Store store = Store::open(file_, clock_);
    store.setInt("level", 4);
    ASSERT_TRUE(store.save());
    bool mayWrite = false;
    int asked = 0;
    store.onRecreated([&] {
        ++asked;
        return mayWrite;
    });
    fs::remove_all(save_);
    store.setInt("coins", 90);
    EXPECT_FALSE(store.save());
    EXPECT_EQ(asked, 1);
    EXPECT_NE(store.saveProblem().find("another copy"), std::string::npos) << store.saveProblem();
    EXPECT_EQ(store.getInt("coins", 0), 90) << "the progress stays in memory";
    {
        Store peek = Store::open(file_, clock_);
        EXPECT_EQ(peek.getInt("level", 0), 0) << "nothing written into the new file";
    }
    mayWrite = true;
    store.setInt("coins", 95);
    EXPECT_TRUE(store.save());
    EXPECT_EQ(asked, 2);
    Store again = Store::open(file_, clock_);
    EXPECT_EQ(again.getInt("level", 0), 4);
    EXPECT_EQ(again.getInt("coins", 0), 95);
}

// A write the system refuses (a file size limit here; a full disk the same way): the save
// says why in words and keeps the values, and the next save after room comes back writes
// them. Under the limit the process must not die of SIGXFSZ.
TEST_F(StoreEdges, ARefusedWriteIsSaidInWordsAndTheNextSaveTriesAgain) {
    {
        Store store = Store::open(file_, clock_);
        store.setInt("level", 1);
        ASSERT_TRUE(store.save());
    }
    const int code = inChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        Store store = Store::open(file_, clock_);
        if (store.backing() != Store::Backing::File) return 10;
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit tight = old;
        tight.rlim_cur = 40 * 1024;
        setrlimit(RLIMIT_FSIZE, &tight);
        store.setString("big", std::string(200 * 1024, 'x'));
        store.setInt("level", 2);
        if (store.save()) return 11;
        if (store.saveProblem().find("refused") == std::string::npos &&
            store.saveProblem().find("size") == std::string::npos)
            return 12;
        if (store.save()) return 13;  // tried again, refused again
        setrlimit(RLIMIT_FSIZE, &old);
        if (!store.save()) return 14;
        if (!store.saveProblem().empty()) return 15;
        return 0;
    });
    ASSERT_EQ(code, 0);
    Store store = Store::open(file_, clock_);
    EXPECT_EQ(store.getInt("level", 0), 2);
    EXPECT_EQ(store.getString("big", "").size(), 200u * 1024u);
}

TEST(LogLines, ControlBytesAreEscapedAndLongTextShortened) {
    struct Case {
        std::string text;
        size_t limit;
        std::string want;
    };
    const Case cases[] = {
        {"plain text", 100, "plain text"},
        {"key \x1b[31mred\x07", 100, "key \\x1b[31mred\\x07"},
        {"two\nlines\r", 100, "two\\x0alines\\x0d"},
        {"caf\xc3\xa9", 100, "caf\xc3\xa9"},
        {std::string(30, 'k'), 10, std::string(10, 'k') + "... (20 more bytes)"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::printableLine(c.text, c.limit), c.want) << c.text;
    EXPECT_LT(engine::printableLine(std::string(3'000'000, 'k')).size(), 2100u);
}

}  // namespace

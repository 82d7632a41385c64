// The trials tools' command line: options with values, the words passed on after "--",
// refusals that leave the defaults alone, and the scratch folder made empty.
#include "TrialCommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Where parse puts its results. The starting values differ from what the tests pass in, so an
// option that was not taken is easy to tell from one that was.
struct Parsed {
    bool ok = false;
    uint64_t trials = 100;
    uint64_t maxMs = 200;
    std::string game = "none";
    fs::path dir = "default";
    std::vector<std::string> rest;
};

// Registers the same options for each test, with the fields of a new Parsed as their targets, then
// runs the words through them as if they came from main.
Parsed parse(std::vector<std::string> words, bool withPassOn) {
    Parsed p;
    TrialCommandLine line("tool", "[--trials N] [--max-ms MS] [--game P] [--dir D]");
    line.number("--trials", p.trials);
    // The extra true makes zero a refused value for this option, while --trials accepts it.
    line.number("--max-ms", p.maxMs, true);
    line.text("--game", p.game);
    line.folder("--dir", p.dir);
    if (withPassOn) line.passOn(p.rest);
    // The program name comes first, as in a real argv. It has to go in before the pointers are
    // collected, because inserting can move the strings they point to.
    words.insert(words.begin(), "tool");
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    p.ok = line.parse(static_cast<int>(argv.size()), argv.data());
    return p;
}

struct Case {
    const char* name;
    std::vector<std::string> words;
    bool withPassOn;
    bool ok;
    uint64_t trials;
    uint64_t maxMs;
};

class CommandLineCases : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineCases, TakesWellFormedValuesAndRefusesTheRest) {
    const Case& c = GetParam();
    const Parsed p = parse(c.words, c.withPassOn);
    // The values are compared for refused lines as well. An option read before the refusal keeps
    // its new value, as in "--trials 3 --", which fails but leaves trials at 3.
    EXPECT_EQ(p.ok, c.ok);
    EXPECT_EQ(p.trials, c.trials);
    EXPECT_EQ(p.maxMs, c.maxMs);
}

// The too_large value has twenty nines, which is above 18446744073709551615, the largest uint64_t.
// The case names end up in the test names, hence the underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineCases,
    ::testing::Values(
        Case{"nothing", {}, false, true, 100, 200},
        Case{"both", {"--trials", "5", "--max-ms", "9"}, false, true, 5, 9},
        Case{"the_last_one_wins", {"--trials", "5", "--trials", "7"}, false, true, 7, 200},
        Case{"zero_trials", {"--trials", "0"}, false, true, 0, 200},
        Case{"zero_where_it_must_be_positive", {"--max-ms", "0"}, false, false, 100, 200},
        Case{"a_value_missing", {"--trials"}, false, false, 100, 200},
        Case{"trailing_letters", {"--trials", "5x"}, false, false, 100, 200},
        Case{"negative", {"--trials", "-1"}, false, false, 100, 200},
        Case{"too_large", {"--trials", "99999999999999999999"}, false, false, 100, 200},
        Case{"unknown_option", {"--trails", "5"}, false, false, 100, 200},
        Case{"a_bare_value", {"5"}, false, false, 100, 200},
        Case{"dashes_nothing_passes_on_to", {"--trials", "3", "--"}, false, false, 3, 200},
        Case{"options_after_dashes_pass_on", {"--", "--trials", "3"}, true, true, 100, 200}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TrialCommandLine, PassesOnEveryWordAfterTheDashesAsItStands) {
    const Parsed p =
        parse({"--game", "/bin/game", "--dir", "/tmp/x", "--", "--script", "a b", "--", "--trials"},
              true);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.game, "/bin/game");
    EXPECT_EQ(p.dir, fs::path("/tmp/x"));
    // Only the first "--" separates. The second is passed on as a plain word, and the "--trials"
    // after it is not read as an option missing its value, so trials stays at 100.
    EXPECT_EQ(p.rest, (std::vector<std::string>{"--script", "a b", "--", "--trials"}));
    EXPECT_EQ(p.trials, 100u);
}

TEST(TrialCommandLine, AFreshFolderIsEmptyAndMadeWhereItWasMissing) {
    testsupport::TempFolder tf("trial-folder");
    TrialCommandLine line("tool", "");
    const fs::path used = tf.path() / "used";
    // The old file lies one level down, so emptying the folder has to remove whole subfolders and
    // not just the files directly in it.
    fs::create_directories(used / "deep");
    std::ofstream(used / "deep" / "old.db") << "left from a run before";
    ASSERT_TRUE(line.freshFolder(used));
    EXPECT_TRUE(fs::is_directory(used));
    EXPECT_TRUE(fs::is_empty(used));

    // Neither "a" nor "b" exists, so the parent has to be made as well.
    const fs::path missing = tf.path() / "a" / "b";
    ASSERT_TRUE(line.freshFolder(missing));
    EXPECT_TRUE(fs::is_directory(missing));
}

TEST(TrialCommandLine, AFolderThatCannotBeMadeIsRefused) {
    testsupport::TempFolder tf("trial-folder");
    std::ofstream(tf.path() / "file") << "a file, not a folder";
    TrialCommandLine line("tool", "");
    // A path below a regular file can never become a folder, so this fails whatever rights the
    // test runs with.
    EXPECT_FALSE(line.freshFolder(tf.path() / "file" / "below"));
}

TEST(TrialCommandLine, ScratchFoldersOfTwoToolsDifferAndCarryTheProcessId) {
    const fs::path a = TrialCommandLine::scratchFolder("one-");
    const fs::path b = TrialCommandLine::scratchFolder("two-");
    EXPECT_NE(a, b);
    // The prefix separates the tools, and the process id separates runs of the same tool that are
    // alive at the same time.
    EXPECT_NE(a.filename().string().find(std::to_string(::getpid())), std::string::npos);
}

}  // namespace

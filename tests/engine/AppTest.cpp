/*
 * Checks how the program starts, pauses and refuses bad input, partly by calling
 * engine::parseAppOptions in this process and partly by starting the built game through the shell.
 * Accepted flags are checked by the options and handler calls they lead to, refused ones by exit
 * code 2 and a single error line. The later tests follow data to disk and back: a scene dump
 * parsed as JSON, a store reopened after a pause, and a copied data folder in which one file at a
 * time is broken or removed. Tests that write files do so in temporary folders of their own.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "content/Game.h"
#include "engine/App.h"
#include "engine/Store.h"

namespace {

// Runs the real program with `args` and returns its exit code.
int runGame(const std::string& args) {
    // The shell splits `args` at spaces, so one string can hold a flag and its value. Stdout is
    // redirected first, and stderr then follows it to the same place.
    const std::string cmd = std::string(ARCHER_TEST_BINARY) + " " + args + " >/dev/null 2>&1";
    // std::system gives a wait status, not the exit code: on Linux an exit with 2 arrives as 512
    // and has to be unpacked. A run killed by a signal becomes -1, so a crash can't pass for the
    // expected 0 or 2.
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AppFlags, BadFlagsGiveExitCodeTwo) {
    const char* bad[] = {"--bogus",
                         "--frames",
                         "--frames -1",
                         "--frames abc",
                         "--step 5",
                         "--seed x",
                         "--screenshot nocolon",
                         "--screenshot :x.png",
                         "--screenshot 5:",
                         "--script /no/such/file",
                         "--ads sometimes",
                         "--clock",
                         "--clock 2027-13-40",
                         "--clock tomorrow",
                         "--clock 2027-01-06T25:00:00"};
    for (const char* args : bad) {
        SCOPED_TRACE(args);
        EXPECT_EQ(runGame(std::string("--headless ") + args), 2);
    }
    EXPECT_EQ(runGame("--help"), 0);
    // The same flag with the value `sometimes` is among the refused ones above, so the value is
    // checked and not just the flag's name.
    EXPECT_EQ(runGame("--headless --frames 1 --ads none"), 0);  // the game's own flags
    EXPECT_EQ(runGame("--headless --frames 1 --clock 2027-01-06T10:00:00"), 0);
}

TEST(AppFlags, ParsedValuesLandInTheOptions) {
    // The flag --screenshot is given twice on purpose: both requests must be kept, in the order
    // given, which is why index 1 below is frame 9.
    const char* argv[] = {"archer-duel",  "--headless", "--frames",     "12",      "--seed",
                          "77",           "--save-dir", "/tmp/s",       "--dump",  "d.json",
                          "--screenshot", "3:a.png",    "--screenshot", "9:b.png", "--verbose"};
    // Starts at a value the test doesn't expect, so the 0 below must have been written by the
    // parser.
    int code = -1;
    auto o = engine::parseAppOptions(static_cast<int>(std::size(argv)), argv, code);
    ASSERT_TRUE(o);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(o->headless);
    EXPECT_TRUE(o->verbose);
    EXPECT_EQ(o->frames, 12);
    EXPECT_EQ(o->seed, 77u);
    EXPECT_EQ(o->saveDir, "/tmp/s");
    EXPECT_FLOAT_EQ(o->step, 1.0f / 60.0f);  // headless defaults to a fixed step
    ASSERT_EQ(o->screenshots.size(), 2u);
    EXPECT_EQ(o->screenshots[1].frame, 9);
    EXPECT_EQ(o->screenshots[1].path, "b.png");
}

// The game's own flags beside the engine's: a switch and a value with its own check.
struct OwnFlags {
    bool fast = false;
    std::string mode;
    // Counts handler calls, including those that refuse their value, so a test can tell a value
    // refused by the handler (1) from one that never reached it (0).
    int taken = 0;
    // The handlers capture `this`, so the OwnFlags object must stay in place and outlive the
    // returned setup.
    engine::AppSetup setup() {
        engine::AppSetup s;
        s.program = "probe";
        // The empty second string makes this a switch without a value, so its handler is given an
        // empty string. A handler accepts by returning an empty string; other text is the error to
        // report.
        s.flags.push_back({"--fast", "", "Go fast", [this](const std::string& v) {
                               fast = v.empty();
                               ++taken;
                               return std::string();
                           }});
        s.flags.push_back({"--mode", "MODE", "a or b", [this](const std::string& v) {
                               ++taken;
                               // The call is already counted here, but `mode` is still untouched,
                               // so a refused value leaves the earlier mode in place.
                               if (v != "a" && v != "b") return "--mode wants a or b, got " + v;
                               mode = v;
                               return std::string();
                           }});
        return s;
    }
};

TEST(AppFlags, TheGamesOwnFlagsAreHandedTheirValues) {
    struct Case {
        std::vector<const char*> args;
        int code;  // -1: parsed
        bool fast;
        const char* mode;
        int taken;
    };
    // Take `--mode b --fast`: both handlers run, so `taken` is 2, `mode` is "b" and `fast` is
    // true. With `--mode c` the handler runs once and refuses, which gives code 2, one call and an
    // empty mode. With `--fast=3` the parser refuses before the handler is called, so the count
    // stays 0.
    const Case cases[] = {
        {{"--headless"}, -1, false, "", 0},
        {{"--fast", "--frames", "3"}, -1, true, "", 1},
        {{"--mode", "b", "--fast"}, -1, true, "b", 2},
        {{"--mode=a"}, -1, false, "a", 1},
        {{"--mode", "c"}, 2, false, "", 1},  // refused by its own check
        {{"--mode"}, 2, false, "", 0},       // no value
        {{"--fast=3"}, 2, false, "", 0},     // a switch takes none
        {{"--slow"}, 2, false, "", 0},       // not a flag of anyone's
    };
    for (const Case& c : cases) {
        // Fresh for each case so the counts start at 0, and declared before `setup`, whose
        // handlers point into it.
        OwnFlags flags;
        const engine::AppSetup setup = flags.setup();
        // The first entry stands for the program name, as in main; the flags start at index 1.
        std::vector<const char*> argv = {"probe"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        int code = -1;
        testing::internal::CaptureStderr();
        auto o = engine::parseAppOptions(static_cast<int>(argv.size()), argv.data(), code, setup);
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string label = c.args.empty() ? "" : c.args[0];
        if (c.code < 0) {
            EXPECT_TRUE(o) << label;
            EXPECT_EQ(code, 0) << label;
            EXPECT_TRUE(err.empty()) << err;
        } else {
            EXPECT_FALSE(o) << label;
            EXPECT_EQ(code, c.code) << label;
            // Searching backwards from position 0 can only match at the very start, so this is a
            // starts-with test.
            EXPECT_EQ(err.rfind("probe: ", 0), 0u) << err;  // the program's own name
            // One line that points to the usage, not the usage itself.
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_NE(err.find("(see --help)"), std::string::npos) << err;
        }
        // Checked for refused cases too: a refusal must not leave a half-applied value behind.
        EXPECT_EQ(flags.fast, c.fast) << label;
        EXPECT_EQ(flags.mode, c.mode) << label;
        EXPECT_EQ(flags.taken, c.taken) << label;
    }
}

TEST(AppFlags, TheGameFlagsItsOwnNameSaveVariableAndLayers) {
    const engine::AppSetup s = game::appSetup();
    EXPECT_EQ(s.program, "archer-duel");
    EXPECT_EQ(s.windowTitle, "Archer Duel");
    EXPECT_EQ(s.saveFolder.environmentVariable, "ARCHER_SAVE_DIR");
    EXPECT_EQ(s.saveFolder.organisation, "ArcherDuel");
    EXPECT_EQ(s.saveFolder.application, "ArcherDuel");
    // Looks on the disk, so a wrong asset folder fails here even if the string looks plausible.
    EXPECT_TRUE(std::filesystem::is_regular_file(s.runtime.assetDir + "/fonts/DejaVuSans.ttf"));
    EXPECT_EQ(s.runtime.layers.layerName(7), "EnemyBody");
    const char* argv[] = {"archer-duel", "--help"};
    int code = -1;
    testing::internal::CaptureStdout();
    // Help returns no options, just as a refused flag does. Only `code` tells them apart, 0 here
    // against 2 there, so a caller has to look at it before treating empty options as an error.
    EXPECT_FALSE(engine::parseAppOptions(2, argv, code, s));
    const std::string usage = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_NE(usage.find("overrides ARCHER_SAVE_DIR"), std::string::npos) << usage;
}

TEST(AppFlags, DumpListsEveryObjectWithItsPoseAndComponents) {
    const testsupport::TempFolder folder("dump");
    const auto path = folder.path() / "dump.json";
    // Fatal on failure, because without a finished run there is no dump to parse.
    ASSERT_EQ(runGame("--headless --frames 3 --dump " + path.string()), 0);
    std::ifstream in(path);
    ASSERT_TRUE(in);
    const auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j.at("frame"), 3);
    // The loading screen keeps its objects alive, so they are listed as kept.
    nlohmann::json all = j.at("objects");
    for (const auto& o : j.at("kept")) all.push_back(o);
    // With an empty list the loop below would check nothing and pass.
    ASSERT_FALSE(all.empty());
    bool sawLabelText = false;
    for (const auto& o : all) {
        // Gathers over all components of all objects: one with a text is enough, since most kinds
        // have none.
        for (const auto& c : o.at("components")) sawLabelText |= c.contains("text");
        for (const char* key : {"path", "name", "tag", "layer", "active", "position", "rotation",
                                "scale", "components"}) {
            EXPECT_TRUE(o.contains(key)) << key;
        }
        EXPECT_EQ(o.at("position").size(), 3u);
    }
    EXPECT_TRUE(sawLabelText);  // the percentage label's text is in the dump
}

}  // namespace

namespace {

TEST(AppLifecycle, PauseMakesTheStoreDurable) {
    const testsupport::TempFolder dir("pause");
    const auto file = dir.path() / "progress.db";
    {
        // The runtime lives in its own block so that it and its store are gone before the file is
        // opened again below.
        engine::Runtime rt;
        rt.setStore(engine::Store::open(file));
        rt.store().setInt("coins", 345);
        // The pause is only queued here; the frame that follows has to carry it out.
        rt.queuePause();
        rt.frame(0.016f);
        // Asked while the runtime is still alive, so a save made during shutdown can't hide a
        // pause that wrote nothing.
        EXPECT_FALSE(rt.store().hasPendingWrites());
    }
    // The fallback of 0 differs from 345, so a lost key fails the test.
    EXPECT_EQ(engine::Store::open(file).getInt("coins", 0), 345);
}

}  // namespace

namespace {

TEST(AppData, BrokenDataStopsTheGameAtStartUpWithExitCodeTwoAndOneMessage) {
    const testsupport::TempFolder folder("bad-data");
    const std::filesystem::path dir = folder.path();
    // The shipped bow file with one picture name misspelt.
    const auto shippedBows = [](const std::string& from, const std::string& to) {
        std::ifstream in(std::string(ARCHER_ASSET_DIR) + "/data/bows.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Both broken texts are named variables because the cases below keep bare pointers into them.
    const std::string badBow = shippedBows(R"("sprite": "bow_02")", R"("sprite": "bow_2")");
    const std::string badArrow =
        shippedBows(R"("spriteArrow": "arrow_03")", R"("spriteArrow": "arrows_03")");
    struct Case {
        const char* name;
        const char* file;     // which file is broken
        const char* content;  // nullptr: the file is missing
        const char* expect;   // must appear in the one message
    };
    // The expected text is mostly the path to the bad value, with indexes from 0: when the second
    // level has no duels, the message must say `levels[1].arrRamps`. Where the file can't be read
    // at all, its name is what must appear.
    const Case cases[] = {
        {"unknown enemy", "levels.json", R"({"levels": [{"arrRamps": [{"enemy": "E13"}]}]})",
         "levels[0].arrRamps[0].enemy"},
        {"not JSON", "levels.json", "{\"levels\": [", "levels.json"},
        {"wrong type", "levels.json",
         R"({"levels": [{"arrRamps": [{"enemy": "E1", "isBoss": 3}]}]})",
         "levels[0].arrRamps[0].isBoss"},
        {"no levels", "levels.json", R"({"levels": []})", "levels"},
        {"missing levels file", "levels.json", nullptr, "levels.json"},
        {"equipped bow out of range", "bows.json", R"({"currentBow": 40, "arrInfoBow": []})",
         "bows.json"},
        {"a level with no duel", "levels.json",
         R"({"levels": [{"arrRamps": [{"enemy": "E1"}]}, {"arrRamps": []}]})",
         "levels[1].arrRamps: holds no duel"},
        {"a bow picture that is not drawn", "bows.json", badBow.c_str(),
         R"(arrInfoBow[1].sprite: no bow picture named "bow_2" (expected bow_01..bow_12))"},
        {"an arrow picture that is not drawn", "bows.json", badArrow.c_str(),
         R"(arrInfoBow[2].spriteArrow: no arrow picture named "arrows_03")"},
        {"game id of six digits", "settings.json",
         R"({"rewardedVideoGameId": "123456", "testMode": true,
             "storePageAddress": "https://a.example", "moreGamesAddress": "https://b.example"})",
         "rewardedVideoGameId"},
        {"store page not on the web", "settings.json",
         R"({"rewardedVideoGameId": "1234567", "testMode": true,
             "storePageAddress": "file:///x", "moreGamesAddress": "https://b.example"})",
         "storePageAddress"},
        {"missing settings file", "settings.json", nullptr, "settings.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the three shipped files, so the broken one is the only
        // possible cause of the refusal.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        for (const char* f : {"levels.json", "bows.json", "settings.json"}) {
            std::filesystem::copy_file(std::string(ARCHER_ASSET_DIR) + "/data/" + f, dir / f);
        }
        std::filesystem::remove(dir / c.file);
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the game starts. With a null `content` the file stays removed.
        if (c.content) std::ofstream(dir / c.file) << c.content;
        const auto err = dir / "stderr.txt";
        // The assignment in front of the command sets the data folder for that one run and leaves
        // this process's environment alone.
        const std::string cmd = "ARCHER_DATA_DIR=" + dir.string() + " " + ARCHER_TEST_BINARY +
                                " --headless --frames 1 2>" + err.string() + " >/dev/null";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        std::ifstream in(err);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(c.expect), std::string::npos) << text;
        // The message must name the file as well as the place in it, since a path such as `levels`
        // alone doesn't say where to look.
        EXPECT_NE(text.find(c.file), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;  // one message
    }
}

}  // namespace

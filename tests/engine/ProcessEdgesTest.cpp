// The real program at the edges of its process: a file size limit that refuses the save's
// writes, signals that ask it to stop, a log nobody reads, standard descriptors closed, and
// save folders that are not folders.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/Store.h"

namespace {

namespace fs = std::filesystem;

struct Ran {
    int code = -1;  // the program's exit code, or 128 + the signal that killed it
    bool signalled = false;
    std::vector<std::string> lines;  // what it wrote to standard error
};

// Runs `script` with bash; $GAME is the program, $DIR the test's folder. The script's own
// exit code is the run's.
Ran runShell(const fs::path& dir, const std::string& script) {
    const fs::path err = dir / "stderr.txt";
    const std::string cmd = "GAME='" + std::string(ARCHER_TEST_BINARY) + "' DIR='" + dir.string() +
                            "' SDL_AUDIODRIVER=dummy bash -c '" + script + "' 2>'" + err.string() +
                            "'";
    const int status = std::system(cmd.c_str());
    Ran r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(err);
    for (std::string line; std::getline(in, line);) r.lines.push_back(line);
    return r;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

class ProcessEdges : public testing::Test {
  protected:
    testsupport::TempFolder folder_{"process-edges"};
    fs::path dir_ = folder_.path();
};

TEST_F(ProcessEdges, ASaveDirThatIsNoFolderIsABadFlagValue) {
    std::ofstream(dir_ / "a-file") << "not a folder";
    struct Case {
        const char* name;
        const char* flag;
        const char* says;
    };
    const Case cases[] = {
        {"a file", "--save-dir \"$DIR/a-file\"", "not a folder"},
        {"nothing", "--save-dir \"\"", "got nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ran r = runShell(dir_, std::string("\"$GAME\" --headless --frames 1 ") + c.flag);
        EXPECT_EQ(r.code, 2);
        ASSERT_EQ(r.lines.size(), 1u) << joined(r.lines);
        EXPECT_NE(r.lines[0].find("--save-dir"), std::string::npos) << r.lines[0];
        EXPECT_NE(r.lines[0].find(c.says), std::string::npos) << r.lines[0];
    }
}

// The game keeps playing when the save's writes are refused (a file size limit here; a full
// disk gives the same; --verbose shows the levels it goes on to win), says why, says at the end
// that progress is not saved, and exits non-zero; the save it could not write is still the good one
// from before.
TEST_F(ProcessEdges, ARefusedSaveIsSaidAndAHeadlessRunEndsNonZero) {
    const Ran first = runShell(dir_, "\"$GAME\" --headless --frames 5 --save-dir \"$DIR/save\"");
    ASSERT_EQ(first.code, 0) << joined(first.lines);
    const Ran r =
        runShell(dir_,
                 "ulimit -f 40; exec \"$GAME\" --headless --verbose --autoplay --levels 1 "
                 "--save-dir \"$DIR/save\"");
    EXPECT_EQ(r.code, 1) << joined(r.lines);
    ASSERT_FALSE(r.lines.empty());
    EXPECT_NE(r.lines.back().find("progress since the last save is NOT saved"), std::string::npos)
        << r.lines.back();
    EXPECT_NE(joined(r.lines).find("cannot save progress"), std::string::npos) << joined(r.lines);
    EXPECT_NE(joined(r.lines).find("won"), std::string::npos) << "the game went on playing";
    EXPECT_EQ(engine::Store::checkIntegrity(dir_ / "save" / "progress.db"), "ok");
}

TEST_F(ProcessEdges, SigtermAndSigintEndARunThatDrawsBetweenTwoFrames) {
    for (const char* sig : {"TERM", "INT"}) {
        SCOPED_TRACE(sig);
        // Drawing with OpenGL (a screenshot far ahead), told to stop half a second in; the
        // run would last hours otherwise (the watchdog ends it after 60 s). Job control on,
        // so the shell does not start the game with SIGINT ignored.
        const Ran r =
            runShell(dir_, std::string("set -m; \"$GAME\" --headless --verbose --frames 100000000 "
                                       "--screenshot 99999999:\"$DIR/x.png\" "
                                       "--save-dir \"$DIR/save\" & p=$!; sleep 0.5; "
                                       "kill -") +
                               sig +
                               " $p; ( sleep 60; kill -KILL $p ) </dev/null >/dev/null 2>&1 & "
                               "w=$!; wait $p; c=$?; kill -- -$w 2>/dev/null; exit $c");
        EXPECT_EQ(r.code, 128 + (std::string(sig) == "TERM" ? SIGTERM : SIGINT)) << joined(r.lines);
        EXPECT_NE(joined(r.lines).find("stopped by signal"), std::string::npos) << joined(r.lines);
    }
}

TEST_F(ProcessEdges, AClosedLogPipeOrAClosedStandardErrorDoNotStopTheGame) {
    const Ran piped = runShell(dir_,
                               "\"$GAME\" --headless --frames 120 --save-dir \"$DIR/save\" "
                               "--dump \"$DIR/piped.json\" 2>&1 | head -1 >/dev/null; "
                               "exit ${PIPESTATUS[0]}");
    EXPECT_EQ(piped.code, 0) << joined(piped.lines);
    EXPECT_TRUE(fs::exists(dir_ / "piped.json")) << "the run went on to its end";

    const Ran closed = runShell(
        dir_, "\"$GAME\" --headless --frames 120 --save-dir \"$DIR/closed\" 2>&- 0<&- 1>&-");
    EXPECT_EQ(closed.code, 0) << joined(closed.lines);
    EXPECT_EQ(engine::Store::checkIntegrity(dir_ / "closed" / "progress.db"), "ok");
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir_ / "closed"))
        files.push_back(e.path().filename().string());
    for (const std::string& f : files) EXPECT_EQ(f.rfind("progress.db", 0), 0u) << f;
}

// A script is the record of a run: one whose lines go back in frame order, or that is no
// regular file, is refused before the run with one line naming it, exit 2.
TEST_F(ProcessEdges, AScriptOutOfFrameOrderOrNotAFileIsRefused) {
    std::ofstream(dir_ / "back.txt") << "archer-duel-script 1\n10 back\n20 back\n15 back\n";
    struct Case {
        const char* name;
        const char* script;
        const char* says;
    };
    const Case cases[] = {
        {"frames going back", "\"$DIR/back.txt\"", "back.txt:4: frame 15 comes after frame 20"},
        {"a device", "/dev/zero", "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ran r = runShell(dir_, std::string("\"$GAME\" --headless --save-dir \"$DIR/save\" "
                                                 "--script ") +
                                         c.script);
        EXPECT_EQ(r.code, 2) << joined(r.lines);
        EXPECT_NE(joined(r.lines).find(c.says), std::string::npos) << joined(r.lines);
    }
}

// Every output is whole or missing: a write that fails is one line naming the file and
// why, and a non-zero exit; no cut file is left at the path, nor a temporary one beside it.
TEST_F(ProcessEdges, AnOutputThatCannotBeWrittenWholeIsOneLineAndAFailedRun) {
    struct Case {
        const char* name;
        const char* run;
        const char* path;  // where nothing may be left ("" for a device)
    };
    const Case cases[] = {
        {"a dump to a full device", "\"$GAME\" --headless --frames 5 --dump /dev/full", ""},
        {"a recording to a full device", "\"$GAME\" --headless --frames 5 --record /dev/full", ""},
        {"a screenshot to a full device",
         "\"$GAME\" --headless --frames 5 --screenshot 3:/dev/full", ""},
        {"a screenshot past the file size limit",
         "ulimit -f 16; \"$GAME\" --headless --frames 5 --screenshot 3:\"$DIR/shot.png\"",
         "shot.png"},
        {"a chart past the file size limit",
         "ulimit -f 16; \"$GAME\" --headless --autoplay --levels 1 --plot \"$DIR/chart.png\"",
         "chart.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ran r = runShell(dir_, std::string(c.run) + " --save-dir \"$DIR/save\"");
        EXPECT_EQ(r.code, 1) << joined(r.lines);
        std::vector<std::string> errors;
        for (const std::string& l : r.lines)
            if (l.rfind("[error]", 0) == 0 && l.find("progress") == std::string::npos)
                errors.push_back(l);
        ASSERT_EQ(errors.size(), 1u) << joined(r.lines);
        EXPECT_NE(errors[0].find("cannot write"), std::string::npos) << errors[0];
        if (*c.path != 0) {
            EXPECT_FALSE(fs::exists(dir_ / c.path));
            for (const auto& e : fs::directory_iterator(dir_))
                EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos)
                    << e.path();
        }
    }
}

}  // namespace

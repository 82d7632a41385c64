/*
 * Checks that an input script survives being written and parsed again, and that malformed text is
 * refused with an error naming the place and the problem. Most tests feed text through a small
 * helper, which hands back an optional script and fills an error string. The file-kind test goes
 * through load with real paths instead, and the last test calls the parser directly to pass a
 * format name of its own.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "engine/InputScript.h"

namespace {

using engine::InputScript;
using engine::PointerPhase;

// The fixed name "s.txt" is what the parser puts in front of its messages, so the tests can expect
// prefixes such as "s.txt:4:".
std::optional<InputScript> parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return InputScript::parse(in, "s.txt", error);
}

TEST(InputScriptTest, WriteThenParseGivesTheSameScriptBitForBit) {
    InputScript s;
    // The largest 64-bit unsigned value: reading it as a signed number or through a double would
    // change it.
    s.seed = 18446744073709551615ull;
    // Neither this step nor the 1/3 below is exact in a short decimal, and the checks compare with
    // ==, so the written text must carry enough digits to restore the same float.
    s.step = 1.0f / 60.0f;
    s.screenWidth = 720;
    s.screenHeight = 1280;
    // Well past the last frame with an entry, 12, so the length check at the end shows that the
    // recorded count wins over last frame plus one, which would be 13.
    s.recordedFrames = 90;
    s.frames[3].input.pointers.push_back({PointerPhase::Down, 0, {360.5f, 0.1f}});
    s.frames[3].input.pointers.push_back({PointerPhase::Move, 0, {1.0f / 3.0f, 1279.99f}});
    s.frames[4].input.pointers.push_back({PointerPhase::Up, 2, {0, 1280}});
    s.frames[10].input.back = true;
    s.frames[11].input.pause = true;
    s.frames[12].dt = 0.0123456789f;
    std::ostringstream out;
    s.write(out);
    std::string error;
    auto back = parse(out.str(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, s.seed);
    EXPECT_EQ(back->step, s.step);
    EXPECT_EQ(back->recordedFrames, 90);
    EXPECT_EQ(back->screenWidth, 720);
    // The loop below visits only the frames of the original, so the sizes must match first to
    // catch extra frames in the parsed script.
    ASSERT_EQ(back->frames.size(), s.frames.size());
    for (const auto& [frame, f] : s.frames) {
        ASSERT_NE(back->frame(frame), nullptr);
        EXPECT_EQ(back->frame(frame)->input, f.input) << frame;
        EXPECT_EQ(back->frame(frame)->dt, f.dt) << frame;
    }
    EXPECT_EQ(back->length(), 90);
}

TEST(InputScriptTest, BadScriptsNameTheLineAndTheProblem) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"", "s.txt:1:"},
        {"frames 3\n", "s.txt:1: not an input script"},
        {"input-script 2\n", "s.txt:1: script version 2"},
        {"input-script 1\n# fine\n\n3 down 0 10\n", "s.txt:4: a pointer event wants"},
        {"input-script 1\n3 down -1 10 10\n", "s.txt:2:"},
        {"input-script 1\n3 down 0 10 nan\n", "s.txt:2:"},
        {"input-script 1\n-3 back\n", "s.txt:2: frame numbers start at 0"},
        {"input-script 1\n3 jump\n", "s.txt:2: unknown event \"jump\""},
        {"input-script 1\nstep 0\n", "s.txt:2: \"step\""},
        {"input-script 1\n5 dt 2\n", "s.txt:2: \"dt\""},
        {"input-script 1\n9 back\nend 9\n", "s.txt:3: \"end 9\" comes before"},
        {"input-script 1\nseed x\n", "s.txt:2: \"seed\""},
        // The largest frames: their length would overflow one past them.
        {"input-script 1\n9223372036854775807 back\n", "s.txt:2: frame number is past"},
        {"input-script 1\n1000000000001 back\n", "s.txt:2: frame number is past"},
        {"input-script 1\nend 9223372036854775807\n", "s.txt:2: \"end\" frame count is past"},
        // Lines out of frame order: the line that goes back is named.
        {"input-script 1\n5 back\n7 back\n6 back\n", "s.txt:4: frame 6 comes after frame 7"},
        // The value at fault is named.
        {"input-script 1\n3 down 0 10 nan\n", "y \"nan\" is not a finite number"},
        {"input-script 1\n3 down 0 inf 10\n", "x \"inf\" is not a finite number"},
        {"input-script 1\n3 down 0 1e999 10\n", "x \"1e999\" is out of range"},
        {"input-script 1\n3 down 99999999999999999999 1 1\n",
         "the id \"99999999999999999999\" is not a whole"},
        {"input-script 1\n5 dt nan\n", "\"nan\" is not a finite number"},
        {"input-script 1\n99999999999999999999999 back\n", "frame number \"9999"},
        {"input-script 1\n3 \x1b[2Jjump\n", "unknown event \"\\x1b[2Jjump\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.text, error)) << c.text;
        // A substring match: a case may pin the line, the wording or both.
        EXPECT_NE(error.find(c.where), std::string::npos) << "got: " << error;
    }
}

// A script is read as the data files are: a regular file only (a FIFO with no writer or a
// device is refused at once, never waited on or read without end).
TEST(InputScriptTest, OnlyARegularFileIsReadAsAScript) {
    testsupport::TempFolder folder("script-kinds");
    const std::string fifo = (folder.path() / "fifo").string();
    // Opening a FIFO for reading normally blocks until a writer appears, so a load that opened it
    // plainly would hang the test here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), folder.path().string()}) {
        std::string error;
        EXPECT_FALSE(engine::InputScript::load(path, error)) << path;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
    const std::string good = (folder.path() / "ok.txt").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before load reads it.
    std::ofstream(good) << "input-script 1\n3 back\n";
    std::string error;
    EXPECT_TRUE(engine::InputScript::load(good, error)) << error;
}

TEST(InputScriptTest, ARealTimeScriptHasNoFixedStepAndItsLengthFollowsTheLastFrame) {
    std::string error;
    auto s = parse("input-script 1\nstep real\n0 dt 0.016\n7 down 1 5 5\n", error);
    ASSERT_TRUE(s) << error;
    EXPECT_FALSE(s->step);
    // With no "end" line the length is the last frame plus one: 7 + 1 = 8.
    EXPECT_EQ(s->length(), 8);
    EXPECT_EQ(s->frame(0)->dt, 0.016f);
    // A frame without a line of its own has no entry, so callers must expect null.
    EXPECT_EQ(s->frame(1), nullptr);
}

}  // namespace

namespace {

// The first line names the app's own format: a script of another app's is refused by name,
// and what is written with a format reads back with it only.
TEST(InputScriptTest, TheFirstLineNamesTheAppsFormat) {
    std::string error;
    std::istringstream mine("my-game-script 1\n3 back\n");
    auto s = InputScript::parse(mine, "s.txt", error, "my-game-script");
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->format, "my-game-script");
    std::ostringstream out;
    s->write(out);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(out.str().rfind("my-game-script 1\n", 0), 0u) << out.str();

    std::istringstream other("input-script 1\n3 back\n");
    EXPECT_FALSE(InputScript::parse(other, "s.txt", error, "my-game-script"));
    EXPECT_NE(error.find("the first line must be \"my-game-script 1\""), std::string::npos)
        << error;
    // Parsed without a format name, the text would have to start with "input-script", so the
    // custom header is refused.
    std::istringstream again(out.str());
    EXPECT_FALSE(InputScript::parse(again, "s.txt", error));
}

}  // namespace

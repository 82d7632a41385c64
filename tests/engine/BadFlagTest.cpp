// Every flag with a bad value stops the program at start-up with exit code 2 and one line
// on stderr that names the flag; none crashes, none runs on with the value ignored.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The code stays -1 if the program couldn't be started or didn't exit normally, so neither case
// can match an expected exit code.
struct Outcome {
    int code = -1;
    std::string err;  // everything the program wrote to stderr
};

Outcome runGame(const std::string& args) {
    // The order of the redirections matters: stderr is first pointed at the pipe, then stdout
    // alone is dropped. The other way round both would vanish and `err` would stay empty.
    const std::string cmd = std::string(ARCHER_TEST_BINARY) + " " + args + " 2>&1 >/dev/null";
    Outcome out;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 512> buf{};
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.err.append(buf.data(), n);
    // Called only after the pipe has been read to its end, so the program can't hang on a full
    // pipe while this waits for it. The result is a wait status and is unpacked like the one from
    // std::system.
    const int status = pclose(pipe);
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// Counts line ends, so a last line without one isn't counted and an error message must end in a
// newline to make 1.
size_t lineCount(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

// Gives each test a folder with one regular file in it. The path from saves() is only a name; the
// fixture never creates it, so its existence shows that the program did.
class BadFlag : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep parallel runs apart. Process ids are reused, so
        // whatever an earlier run left under the same name is cleared first.
        dir_ = fs::temp_directory_path() /
               ("archer-badflag-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "plain.txt") << "a file, not a folder\n";
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string plain() const { return (dir_ / "plain.txt").string(); }
    std::string saves() const { return (dir_ / "saves").string(); }
    fs::path dir_;
};

TEST_F(BadFlag, EachBadValueIsOneLineAndExitTwo) {
    // Outputs under a regular file can never be created, whoever runs the test.
    const std::string underFile = plain() + "/out";
    // An existing folder, for the cases where a file name is wanted.
    const std::string folder = dir_.string();
    struct Case {
        // Passed through the shell, so '' in a case reaches the program as an empty argument,
        // which is different from giving no value at all.
        std::string args;
        std::string message;  // the part of the one error line that must be there
    };
    // Several cases sit just past a limit: 1000000000001 is one more than the largest frame
    // number, and 18446744073709551616 is 2^64, one more than a 64-bit seed can hold. Others are
    // numbers only in part, such as 12x, and must be refused whole, not read as 12. A missing
    // value, an empty one and a malformed one each have their own rows because they can fail at
    // different points. Where the full wording is checked once, later rows look only for the
    // quoted value.
    const Case cases[] = {
        {"--frames", "--frames: 1 required N missing"},
        {"--frames -1", "--frames wants a whole number from 0 to 1000000000000, got \"-1\""},
        {"--frames 1000000000001", "--frames wants a whole number from 0 to 1000000000000"},
        {"--frames 99999999999999999999999", "--frames wants a whole number"},
        {"--frames abc", "got \"abc\""},
        {"--frames 12x", "got \"12x\""},
        {"--frames 1.5", "got \"1.5\""},
        {"--frames +3", "got \"+3\""},
        {"--frames ''", "got \"\""},
        {"--step", "--step: 1 required SECONDS missing"},
        {"--step nan", "--step wants seconds from 0 to 1 (0 = real time), got \"nan\""},
        {"--step inf", "got \"inf\""},
        {"--step -0.5", "got \"-0.5\""},
        {"--step 5", "got \"5\""},
        {"--step 1e400", "got \"1e400\""},
        {"--step x", "got \"x\""},
        {"--seed", "--seed: 1 required N missing"},
        {"--seed -1", "--seed wants a whole number from 0 to 18446744073709551615, got \"-1\""},
        {"--seed 18446744073709551616", "got \"18446744073709551616\""},
        {"--seed x", "got \"x\""},
        {"--save-dir", "--save-dir: 1 required TEXT missing"},
        {"--script", "--script: 1 required TEXT:FILE missing"},
        {"--script /no/such/file", "File does not exist: /no/such/file"},
        {"--script " + folder, "directory"},
        {"--dump", "--dump: 1 required TEXT missing"},
        {"--dump ''", "--dump wants a file name, got nothing"},
        {"--dump " + folder, "--dump: " + folder + " is a folder, not a file"},
        {"--dump " + underFile, "--dump: cannot write " + underFile},
        {"--record " + folder, "--record: " + folder + " is a folder, not a file"},
        {"--record " + underFile, "--record: cannot write " + underFile},
        {"--screenshot", "--screenshot: 1 required TEXT missing"},
        {"--screenshot nocolon", "--screenshot wants FRAME:FILE, got \"nocolon\""},
        {"--screenshot :x.png", "got \":x.png\""},
        {"--screenshot 5:", "got \"5:\""},
        {"--screenshot -1:x.png", "got \"-1:x.png\""},
        {"--screenshot 99999999999999999999:x.png", "got \"99999999999999999999:x.png\""},
        {"--screenshot 1000000000001:x.png", "got \"1000000000001:x.png\""},
        {"--screenshot 3:" + folder, "--screenshot: " + folder + " is a folder, not a file"},
        {"--screenshot 3:" + underFile, "--screenshot: cannot write " + underFile},
        {"--bogus", "--bogus"},
        {"--autoplay --skill", "--skill: 1 required S missing"},
        {"--autoplay --skill 1.5", "--skill wants a number from 0 to 1, got \"1.5\""},
        {"--autoplay --skill -0.1", "got \"-0.1\""},
        {"--autoplay --skill nan", "got \"nan\""},
        {"--autoplay --skill 0.5x", "got \"0.5x\""},
        // The two-player duel's: one skill per side (A,B) only with --versus, and --versus
        // only for the automatic player, without the campaign's shopping switch.
        {"--versus", "--versus needs --autoplay"},
        {"--autoplay --skill 0.8,0.5", "needs --versus"},
        {"--autoplay --versus --skill 0.8,", "two (A,B)"},
        {"--autoplay --versus --skill 0.8,1.5", "two (A,B)"},
        {"--autoplay --versus --skill ,0.5", "two (A,B)"},
        {"--autoplay --versus --skill 0.8,0.5,0.1", "two (A,B)"},
        {"--autoplay --versus --no-shop", "not --versus"},
        {"--autoplay --levels 0", "--levels wants a whole number from 1 to 1000000, got \"0\""},
        {"--autoplay --levels 2.5", "got \"2.5\""},
        {"--autoplay --levels 1000001", "got \"1000001\""},
        {"--autoplay --report " + folder, "--report: " + folder + " is a folder, not a file"},
        {"--autoplay --report " + underFile, "--report: cannot write " + underFile},
        {"--autoplay --plot " + folder, "--plot: " + folder + " is a folder, not a file"},
        {"--autoplay --plot " + underFile, "--plot: cannot write " + underFile},
        {"--levels 3", "--levels needs --autoplay"},
        {"--skill 0.5", "--skill needs --autoplay"},
        {"--no-shop", "--no-shop needs --autoplay"},
        {"--report " + (dir_ / "r.csv").string(), "--report needs --autoplay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // The case's flags come last, so a flag without its value has nothing after it that could
        // be taken as one.
        const Outcome out = runGame("--headless --save-dir " + saves() + " " + c.args);
        EXPECT_EQ(out.code, 2);
        EXPECT_EQ(lineCount(out.err), 1u) << out.err;
        // Matches only at position 0, so the line must begin with the program's name.
        EXPECT_EQ(out.err.rfind("archer-duel: ", 0), 0u) << out.err;
        EXPECT_NE(out.err.find(c.message), std::string::npos) << out.err;
        // Refused before anything ran: no save folder was made, no output left behind.
        EXPECT_FALSE(fs::exists(saves()));
        EXPECT_FALSE(fs::exists(underFile));
    }
}

TEST_F(BadFlag, AnOutputCheckedAtStartIsNotLeftBehindWhenTheRunIsRefused) {
    // --dump is fine, --frames is not: the dump's probe file must not stay.
    const std::string dump = (dir_ / "d.json").string();
    // The good flag comes first and the bad one second, so the refusal comes from a different flag
    // than the one whose output was checked.
    const Outcome out = runGame("--headless --dump " + dump + " --frames x");
    EXPECT_EQ(out.code, 2);
    EXPECT_FALSE(fs::exists(dump));
}

TEST_F(BadFlag, AnExistingOutputIsKeptUntilTheRunWritesIt) {
    const std::string dump = (dir_ / "d.json").string();
    // The temporary stream closes at once, so the old content is on disk before the program
    // starts.
    std::ofstream(dump) << "old";
    const Outcome out = runGame("--headless --dump " + dump + " --step nan");
    EXPECT_EQ(out.code, 2);
    std::ifstream in(dump);
    std::string text;
    in >> text;
    // Checking that the file can be written must neither empty nor delete it when the run is then
    // refused.
    EXPECT_EQ(text, "old");
}

TEST_F(BadFlag, ASaveFolderThatCannotBeMadeRunsOnInMemoryWithOneLine) {
    // The save folder would lie under a regular file, so it can't be created by any user. Unlike
    // the outputs above, this is no reason to refuse: the run must finish its two frames and exit
    // with 0.
    const Outcome out = runGame("--headless --frames 2 --save-dir " + plain() + "/saves");
    EXPECT_EQ(out.code, 0) << out.err;
    size_t lines = 0;
    // Counts how often the phrase occurs, so a warning repeated on the second frame or at exit
    // would fail the test.
    for (size_t at = out.err.find("in memory"); at != std::string::npos;
         at = out.err.find("in memory", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << out.err;
}

}  // namespace

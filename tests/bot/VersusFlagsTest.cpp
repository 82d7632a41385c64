// The automatic player's flags for the two-player duel: --versus needs --autoplay, one
// skill per side (A,B) only makes sense with --versus, each skill is a number from 0 to 1,
// and the campaign's outputs are refused with it. Each refusal exits with 2 and says why.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Outcome {
    int code = -1;
    std::string err;
};

Outcome runGame(const std::string& args) {
    const std::string cmd =
        std::string(ARCHER_TEST_BINARY) + " --headless --frames 1 " + args + " 2>&1 >/dev/null";
    Outcome out;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 512> buf{};
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.err.append(buf.data(), n);
    const int status = pclose(pipe);
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(VersusFlags, FlagsThatDoNotFitTogetherAreRefused) {
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"--versus", "--versus needs --autoplay"},
        {"--autoplay --skill 0.8,0.5", "needs --versus"},
        {"--autoplay --versus --skill 0.8,", "two (A,B)"},
        {"--autoplay --versus --skill 0.8,1.5", "two (A,B)"},
        {"--autoplay --versus --skill ,0.5", "two (A,B)"},
        {"--autoplay --versus --skill 0.8,0.5,0.1", "two (A,B)"},
        {"--autoplay --versus --no-shop", "not --versus"},
    };
    for (const Case& c : cases) {
        const Outcome o = runGame(c.args);
        EXPECT_EQ(o.code, 2) << c.args << ": " << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << c.args << ": " << o.err;
    }
}

}  // namespace

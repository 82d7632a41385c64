// Short monkey runs: random taps, drags, back keys and pauses over the real game, headless.
// A run must end cleanly and reach every screen, and the same seed must give the same run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct MonkeyRun {
    int code = -1;
    std::string out;
};

MonkeyRun monkey(const std::string& args) {
    const std::string cmd = std::string(ARCHER_MONKEY_BINARY) + " " + args + " 2>/dev/null";
    MonkeyRun r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buf{};
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string lastLine(const std::string& s) {
    const size_t end = s.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const size_t start = s.rfind('\n', end);
    return s.substr(start == std::string::npos ? 0 : start + 1, end + 1 - (start + 1));
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The screens a short run must get to: every one the game has. The run starts on a fresh
// save (the tutorial, a lost duel) and comes back on a seasoned one (the rate popup follows
// the win of its next level), and it visits the versus duel. The seed is one whose run
// reaches them all in 40,000 frames; a change to what the game answers to taps changes the
// runs, and then another seed is chosen.
TEST(Monkey, AShortRunEndsCleanlyAndReachesEveryScreen) {
    const testsupport::TempFolder dir("monkey-screens");
    const MonkeyRun run =
        monkey("--frames 40000 --seed 9 --head-start 22000 --save-dir " + dir / "save");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("monkey: frame 22000: back on a save well into the game"),
              std::string::npos);
    const std::string summary = lastLine(run.out);
    EXPECT_EQ(summary.rfind("monkey: 40000 frames, seed 9, exit 0,", 0), 0u) << summary;
    for (const char* screen :
         {"Loading", "GamePlay", "taptoplay", "panelGamePlay", "popups", "panelTut", "panelSetting",
          "panelDailyGift", "panelSpindaily", "panelSpin", "panelShop", "panelPopupBooster",
          "panelBackMainMenu", "panelQuit", "panelGameRescure", "panelGameLose", "panelGameWin",
          "panelMessageBox", "panelRate"}) {
        const std::string name =
            std::string(screen) == "Loading" || std::string(screen) == "GamePlay"
                ? std::string(" ") + screen + " "
                : std::string(" GamePlay/") + screen;
        EXPECT_NE(summary.find(name), std::string::npos) << screen << " in " << summary;
    }
    // The two-player duel, and its back dialog.
    for (const char* screen : {" Versus ", " Versus/panelBackMainMenu"}) {
        EXPECT_NE(summary.find(screen), std::string::npos) << screen << " in " << summary;
    }
}

// A start ending while the automatic player holds a finger down: the finger goes with the
// closed game, and nothing is sent to it. (This seed's head start comes at such a moment;
// the monkey once lifted that finger on the freed game, a crash under the address checker
// and heap corruption without it.)
TEST(Monkey, AHeadStartWhileAFingerIsHeldSendsNothingToTheClosedGame) {
    const testsupport::TempFolder dir("monkey-held");
    const MonkeyRun run =
        monkey("--frames 22200 --seed 21 --head-start 22000 --save-dir " + dir / "save");
    EXPECT_EQ(run.code, 0) << lastLine(run.out);
    EXPECT_NE(run.out.find("monkey: frame 22000: back on a save well into the game"),
              std::string::npos);
    EXPECT_EQ(lastLine(run.out).rfind("monkey: 22200 frames, seed 21, exit 0,", 0), 0u)
        << lastLine(run.out);
}

TEST(Monkey, AHeadStartAtABadFrameIsRefused) {
    for (const char* bad : {"0", "-5", "ten", "12x", ""}) {
        const MonkeyRun run = monkey(std::string("--frames 10 --head-start '") + bad + "'");
        EXPECT_EQ(run.code, 2) << bad << ": " << run.out;
    }
}

TEST(Monkey, TheSameSeedGivesTheSameRunAndAScriptThatPlaysIt) {
    const testsupport::TempFolder dir("monkey-seed");
    const auto args = [&](const std::string& name) {
        return "--frames 1500 --seed 6 --save-dir " + dir / (name + "-save") + " --write-script " +
               dir / (name + ".script");
    };
    const MonkeyRun first = monkey(args("first"));
    const MonkeyRun second = monkey(args("second"));
    EXPECT_EQ(first.code, 0) << first.out;
    EXPECT_EQ(second.out, first.out);
    const std::string script = slurp(dir.path() / "first.script");
    EXPECT_NE(script.find(" down 1 "), std::string::npos) << script.substr(0, 400);
    EXPECT_NE(script.find("end 1500"), std::string::npos);
    // The scripts differ only in the comment naming their own path.
    const auto body = [](std::string text) {
        const size_t at = text.find("\nseed ");
        return at == std::string::npos ? text : text.substr(at);
    };
    EXPECT_EQ(body(slurp(dir.path() / "second.script")), body(script));
}

}  // namespace

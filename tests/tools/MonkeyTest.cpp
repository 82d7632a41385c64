// A short monkey run: random taps, drags, back keys and pauses over the real game, headless.
// It must end cleanly, reach the screens the game has before a duel is won, and the same seed
// must give the same run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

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

TEST(Monkey, AShortRunEndsCleanlyAndReachesTheScreensBeforeAWin) {
    const fs::path dir =
        fs::temp_directory_path() / ("archer-monkey-" + std::to_string(getpid()) + "-short");
    fs::remove_all(dir);
    const std::string args = "--frames 900 --seed 5 --save-dir " + dir.string();
    const MonkeyRun first = monkey(args);
    EXPECT_EQ(first.code, 0) << first.out;
    const std::string summary = lastLine(first.out);
    EXPECT_EQ(summary.rfind("monkey: 900 frames, seed 5, exit 0,", 0), 0u) << summary;
    for (const char* screen :
         {" Loading", " GamePlay", " GamePlay/panelGamePlay", " GamePlay/panelTut"}) {
        EXPECT_NE(summary.find(screen), std::string::npos) << screen << " in " << summary;
    }
    // Same seed, same run: the same screens at the same frames. From a fresh save again: what
    // the first run saved (boosters spent, say) changes what the same taps do.
    const fs::path again = dir.string() + "-again";
    fs::remove_all(again);
    const MonkeyRun second = monkey("--frames 900 --seed 5 --save-dir " + again.string());
    EXPECT_EQ(second.out, first.out);
    fs::remove_all(dir);
    fs::remove_all(again);
}

}  // namespace

// Kill trials on the real game: the program players run, headless on a save folder, with
// input that changes saved values (an input script, the game's own flags), killed with
// SIGKILL at a random moment. After each kill the save must open as a file (nothing set
// aside as damaged), pass SQLite's integrity check, and hold a state the run really saved:
// exactly as one save of the run left it (nothing torn, nothing lost, nothing mixed from
// two moments of the run).
//
// The saved states come from a reference run of the same game in this process, with the
// same flags, noting the store's keys after every save. The run is the same every time
// (fixed frame step, seed and clock: give --clock), which an unkilled run of the program
// checks first: it must end with the reference's last state. No saved state may hold half
// of a change that spans keys (a gift's claim without its coins): such a run fails at once.
//
//   game_kill_trials --game PROGRAM [--trials N] [--seed S] [--dir FOLDER]
//                    [--min-states K] -- GAME_FLAGS...
//
// GAME_FLAGS go to both runs (--headless and --save-dir are added; leave --frames out: the
// input's length is the run's), e.g.
// `-- --script run.script --clock 2027-01-06T10:00:00`. --min-states refuses input that
// saves fewer than K different states (default 3): trials on a run that saves nothing
// would prove nothing. Prints one line of figures; exit code 0 when every trial held, 1
// otherwise, 2 on bad use.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "KilledSave.h"
#include "TrialCommandLine.h"
#include "bot/Autoplay.h"
#include "bot/AutoplayOptions.h"
#include "content/ClockOption.h"
#include "content/Game.h"
#include "content/GameData.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Store.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Every key of a store with its type and value, as text.
using State = std::map<std::string, std::string>;

State stateOf(const engine::Store& store) {
    State s;
    for (const std::string& key : store.keys()) {
        const std::string text = store.getString(key, "\x01");
        if (text != "\x01") {
            s[key] = "text " + text;
        } else if (store.getInt(key, 0) == store.getInt(key, 1)) {
            s[key] = "int " + std::to_string(store.getInt(key, 0));
        } else {
            char buf[48];
            std::snprintf(buf, sizeof buf, "float %.9g",
                          static_cast<double>(store.getFloat(key, 0)));
            s[key] = buf;
        }
    }
    return s;
}

std::string valueIn(const State& s, const std::string& key) {
    const auto it = s.find(key);
    return it == s.end() ? std::string("(none)") : it->second;
}

// The index of the saved state `got` is; none when the run never saved it.
std::optional<size_t> matchingState(const std::vector<State>& states, const State& got) {
    for (size_t k = 0; k < states.size(); ++k)
        if (states[k] == got) return k;
    return std::nullopt;
}

// What a save from `before` to `after` holds of a change that spans keys but not all of it
// (empty when nothing): a gift card's claim comes with its coins, or with a new gift week
// (its date); a kill right after such a save would keep half of the change.
std::string halfChange(const State& before, const State& after) {
    const auto changed = [&](const std::string& key) {
        return valueIn(before, key) != valueIn(after, key);
    };
    for (int day = 0; day < 7; ++day) {
        const std::string claim = "claim" + std::to_string(day);
        if (changed(claim) && valueIn(after, claim) == "int 1" && !changed("coins") &&
            !changed("datetime"))
            return claim + " saved without its coins";
    }
    return {};
}

// The game's flags as the program takes them: its own setup, --clock and the automatic
// player's.
struct GameFlags {
    engine::AppSetup setup = game::appSetup();
    std::optional<engine::DateTime> clockStart;
    bot::AutoplayOptions autoplay;
    GameFlags() {
        autoplay.addFlags(setup);
        setup.flags.push_back(content::clockFlag(clockStart));
    }
};

// The reference run: the saved states in the order the run saved them, the empty store
// first; `firstSave` and `lastSave` are the frames the first and the last save fell in.
std::optional<std::vector<State>> referenceStates(const std::vector<std::string>& flags,
                                                  const fs::path& saveDir, int64_t& firstSave,
                                                  int64_t& lastSave) {
    std::vector<std::string> words{"archer-duel", "--headless"};
    words.insert(words.end(), flags.begin(), flags.end());
    words.push_back("--save-dir");
    words.push_back(saveDir.string());
    std::vector<const char*> args;
    for (const std::string& w : words) args.push_back(w.c_str());
    GameFlags g;
    int code = 0;
    auto options =
        engine::parseAppOptions(static_cast<int>(args.size()), args.data(), code, g.setup);
    if (!options) return std::nullopt;
    if (const std::string problem = g.autoplay.check(); !problem.empty()) {
        std::fprintf(stderr, "game_kill_trials: %s\n", problem.c_str());
        return std::nullopt;
    }
    g.autoplay.adjust(*options);
    auto data = game::readData("game_kill_trials");
    if (!data) return std::nullopt;
    engine::App app(std::move(*options), std::move(g.setup));
    game::startGame(app, std::move(*data), g.clockStart);
    bot::Autoplay player(app, g.autoplay);
    std::vector<State> states{State{}};
    firstSave = -1;
    auto note = [&](int64_t frame) {
        State s = stateOf(app.runtime().store());
        if (s == states.back()) return;
        if (std::getenv("KILL_TRIALS_VERBOSE")) {
            std::fprintf(stderr, "state %zu after frame %lld:", states.size(),
                         static_cast<long long>(frame - 1));
            for (const auto& [key, v] : s)
                if (valueIn(states.back(), key) != v)
                    std::fprintf(stderr, " %s=%s", key.c_str(), v.c_str());
            std::fprintf(stderr, "\n");
        }
        states.push_back(std::move(s));
        lastSave = std::max<int64_t>(0, frame - 1);
        if (firstSave < 0) firstSave = lastSave;
    };
    // Every save is one transaction: the states are exactly those the saves left on disk.
    app.runtime().store().onSaved([&] { note(app.runtime().time().frameCount() + 1); });
    if (player.finish(app.run(game::firstScene())) != 0) {
        std::fprintf(stderr, "game_kill_trials: the reference run failed\n");
        return std::nullopt;
    }
    return states;
}

// Starts the program on `saveDir` with its output thrown away.
pid_t startGame(const std::string& program, const std::vector<std::string>& flags,
                const fs::path& saveDir) {
    std::vector<std::string> words{program, "--headless"};
    words.insert(words.end(), flags.begin(), flags.end());
    words.push_back("--save-dir");
    words.push_back(saveDir.string());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

struct Figures {
    long trials = 0, beforeSave = 0, midRun = 0, atEnd = 0, finished = 0;
    long wrong = 0, integrity = 0, setAside = 0, notOpened = 0;
};

}  // namespace

int main(int argc, char** argv) {
    uint64_t trials = 100, seed = 1, minStates = 3;
    std::string program;
    fs::path dir = TrialCommandLine::scratchFolder("archer-game-kills-");
    std::vector<std::string> flags;
    TrialCommandLine args("game_kill_trials",
                          "--game PROGRAM [--trials N] [--seed S] [--dir FOLDER] "
                          "[--min-states K] -- GAME_FLAGS...");
    args.number("--trials", trials);
    args.number("--seed", seed);
    args.number("--min-states", minStates);
    args.folder("--dir", dir);
    args.text("--game", program);
    args.passOn(flags);
    if (!args.parse(argc, argv)) return 2;
    if (program.empty() || flags.empty()) {
        args.complain("give --game PROGRAM and -- GAME_FLAGS...");
        return 2;
    }
    if (!args.freshFolder(dir)) return 2;
    engine::setLogQuiet(true);

    int64_t firstSave = 0, lastSave = 0;
    const auto states = referenceStates(flags, dir / "reference", firstSave, lastSave);
    if (!states) return 2;
    // Every save must hold whole changes: then no kill, wherever it falls, keeps half of one.
    for (size_t k = 1; k < states->size(); ++k) {
        const std::string half = halfChange((*states)[k - 1], (*states)[k]);
        if (!half.empty()) {
            std::fprintf(stderr, "game_kill_trials: saved state %zu holds half of a change: %s\n",
                         k, half.c_str());
            return 1;
        }
    }
    if (states->size() < minStates) {
        std::fprintf(stderr,
                     "game_kill_trials: the run saves %zu states, fewer than %llu: give input "
                     "that changes saved values\n",
                     states->size(), static_cast<unsigned long long>(minStates));
        return 2;
    }

    // Unkilled runs of the program: up to the frame of the first save, of the last, and
    // whole. The kills fall between the first save and the last, and a little around them
    // (before and after there is nothing to lose). The whole run must end where the
    // reference ended (else the two are not the same run and nothing can be checked).
    int status = 0;
    auto timedRun = [&](std::vector<std::string> withFlags, const fs::path& save) -> int64_t {
        const auto started = std::chrono::steady_clock::now();
        const pid_t pid = startGame(program, withFlags, save);
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "game_kill_trials: %s did not run through (status %d)\n",
                         program.c_str(), status);
            return -1;
        }
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - started)
            .count();
    };
    auto until = [&](int64_t frame) {
        std::vector<std::string> f = flags;
        f.push_back("--frames");
        f.push_back(std::to_string(std::max<int64_t>(1, frame)));
        return f;
    };
    const int64_t firstUs = timedRun(until(firstSave), dir / "first");
    const int64_t lastUs = timedRun(until(lastSave + 1), dir / "last");
    const int64_t runUs = timedRun(flags, dir / "whole");
    if (firstUs < 0 || lastUs < 0 || runUs < 0) return 1;
    const int64_t marginUs = std::max<int64_t>((lastUs - firstUs) / 10, 20'000);
    const int64_t fromUs = std::max<int64_t>(0, firstUs - marginUs);
    const int64_t toUs = std::max(fromUs, lastUs + marginUs);
    {
        const State last = stateOf(engine::Store::open(dir / "whole" / "progress.db"));
        if (last != states->back()) {
            for (const auto& [key, v] : states->back())
                if (valueIn(last, key) != v)
                    std::fprintf(stderr, "  %s: the program saved %s, the reference %s\n",
                                 key.c_str(), valueIn(last, key).c_str(), v.c_str());
            std::fprintf(stderr, "game_kill_trials: the program's run and the reference differ\n");
            return 1;
        }
    }

    Figures f;
    std::mt19937_64 rng(seed);
    bool ok = true;
    const fs::path saveDir = dir / "trial";
    const KilledSave save(saveDir, "save");
    const fs::path storeFile = save.storeFile();
    std::error_code ec;
    for (uint64_t t = 0; t < trials && ok; ++t) {
        fs::remove_all(saveDir, ec);
        const auto delayUs = std::uniform_int_distribution<int64_t>(fromUs, toUs)(rng);
        const pid_t child = startGame(program, flags, saveDir);
        if (child < 0) {
            std::perror("game_kill_trials: spawn");
            return 1;
        }
        usleep(static_cast<useconds_t>(delayUs));
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ++f.trials;
        if (!WIFSIGNALED(status)) ++f.finished;

        if (const long n = save.setAside(t)) {
            f.setAside += n;
            ok = false;
        }
        if (!fs::exists(storeFile)) {
            ++f.beforeSave;
            continue;
        }
        State got;
        {
            const std::optional<engine::Store> store = save.open(t);
            if (!store) {
                ++f.notOpened;
                ok = false;
                break;
            }
            got = stateOf(*store);
        }
        if (!save.integrityHolds(t)) {
            ++f.integrity;
            ok = false;
        }
        const auto k = matchingState(*states, got);
        if (!k) {
            std::fprintf(stderr,
                         "trial %llu (killed after %lld us): a state the run never saved:\n",
                         static_cast<unsigned long long>(t), static_cast<long long>(delayUs));
            for (const auto& [key, v] : got)
                std::fprintf(stderr, "  %s = %s\n", key.c_str(), v.c_str());
            ++f.wrong;
            ok = false;
        } else if (*k == 0 && got.empty()) {
            ++f.beforeSave;
        } else if (*k + 1 >= states->size()) {
            ++f.atEnd;
        } else {
            ++f.midRun;
        }
    }
    std::printf(
        "game kill trials: %ld trials (kill %.0f..%.0f ms into a run that saves %zu states), %ld "
        "killed before a first save, %ld between two saves, %ld after the last, %ld ran "
        "through; %ld stores holding a state never saved, %ld integrity faults, %ld stores "
        "set aside, %ld stores that did not open\n",
        f.trials, static_cast<double>(fromUs) / 1000.0, static_cast<double>(toUs) / 1000.0,
        states->size(), f.beforeSave, f.midRun, f.atEnd, f.finished, f.wrong, f.integrity,
        f.setAside, f.notOpened);
    if (ok) fs::remove_all(dir, ec);
    return ok ? 0 : 1;
}

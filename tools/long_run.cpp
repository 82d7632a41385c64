// A long run of the game, headless and without drawing, measured level by level: the
// resident memory of the process, the objects alive in the scene, the instances pools keep
// for reuse, and the size of the save on disk (its file and its write-ahead log) against
// the size of the values it holds. Input comes from the game's own flags (a script, the
// autoplay bot); with the bot a level is one it has played to its end, won or lost (a fresh
// save with the first bow is not meant to win every level, and memory is what is measured),
// with a script it is the saved level.
//
//   long_run [--from L] [--to L] -- GAME_FLAGS...
//
// Prints a line at every tenth level reached and one of figures at the end. Exit code 0
// when the resident memory at level --to (default 200) is within 10% of level --from
// (default 10) and the live objects and the pools stayed within 10% of their size at
// --from plus a margin; 1 when not, or when the run ended before --to; 2 on bad use.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bot/AutoPlayer.h"
#include "bot/Autoplay.h"
#include "bot/AutoplayOptions.h"
#include "content/ClockOption.h"
#include "content/Game.h"
#include "content/GameData.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "services/Progress.h"

namespace {

namespace fs = std::filesystem;

long residentKb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::uintmax_t sizeOf(const fs::path& p) {
    std::error_code ec;
    const auto n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

// The bytes of the keys and values the store holds, as text: what the save has to keep.
std::uintmax_t valueBytes(const engine::Store& store) {
    std::uintmax_t n = 0;
    for (const std::string& key : store.keys())
        n += key.size() + std::max<std::size_t>(store.getString(key, "0000").size(), 4);
    return n;
}

struct Sample {
    int level = 0;
    int64_t frame = 0;
    long rssKb = 0;
    size_t objects = 0, idle = 0;
    std::uintmax_t file = 0, wal = 0, values = 0;
};

void print(const Sample& s) {
    std::printf(
        "long run: level %d at frame %lld: resident %ld KB, %zu live objects, %zu pooled, save "
        "%ju B + log %ju B for %ju B of values\n",
        s.level, static_cast<long long>(s.frame), s.rssKb, s.objects, s.idle, s.file, s.wal,
        s.values);
    std::fflush(stdout);
}

bool parseLevel(std::string_view text, int& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && p == text.data() + text.size() && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    int from = 10, to = 200;
    std::vector<std::string> words{"long_run", "--headless"};
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--") break;
        const bool hasValue = i + 1 < argc;
        if (a == "--from" && hasValue && parseLevel(argv[i + 1], from)) {
        } else if (a == "--to" && hasValue && parseLevel(argv[i + 1], to)) {
        } else {
            std::fprintf(stderr,
                         "long_run: bad argument \"%s\"; use [--from L] [--to L] -- GAME_FLAGS\n",
                         argv[i]);
            return 2;
        }
        ++i;
    }
    for (++i; i < argc; ++i) words.push_back(argv[i]);
    if (from >= to) {
        std::fprintf(stderr, "long_run: --from must be below --to\n");
        return 2;
    }
    std::vector<const char*> args;
    for (const std::string& w : words) args.push_back(w.c_str());
    engine::AppSetup setup = game::appSetup();
    setup.program = "long_run";
    std::optional<engine::DateTime> clockStart;
    setup.flags.push_back(content::clockFlag(clockStart));
    bot::AutoplayOptions autoplay;
    autoplay.addFlags(setup);
    int code = 0;
    auto options = engine::parseAppOptions(static_cast<int>(args.size()), args.data(), code, setup);
    if (!options) return code;
    if (const std::string problem = autoplay.check(); !problem.empty()) {
        std::fprintf(stderr, "long_run: %s\n", problem.c_str());
        return 2;
    }
    autoplay.adjust(*options);
    auto data = game::readData("long_run");
    if (!data) return 2;
    engine::setLogQuiet(true);
    engine::App app(std::move(*options), std::move(setup));
    game::startGame(app, std::move(*data), clockStart);
    bot::Autoplay player(app, autoplay);

    std::optional<Sample> atFrom, atTo, last;
    Sample peak;
    int lastLevel = -1;
    auto sample = [&](int level, int64_t frame) {
        Sample s;
        s.level = level;
        s.frame = frame;
        s.rssKb = residentKb();
        engine::Scene& scene = app.runtime().activeScene();
        s.objects = scene.allObjects().size();
        s.idle = scene.pool().idleCount();
        const engine::Store& store = app.runtime().store();
        if (!store.path().empty()) {
            s.file = sizeOf(store.path());
            s.wal = sizeOf(fs::path(store.path().string() + "-wal"));
        }
        s.values = valueBytes(store);
        return s;
    };
    const auto levelsPlayed = [&player, &app]() {
        if (const bot::AutoPlayer* p = player.player()) {
            return static_cast<int>(p->report().rows.size());
        }
        return Progress::read(app.runtime().store(), Progress::level);
    };
    app.beforeFrame = [&](int64_t f) {
        const int level = levelsPlayed();
        if (level == lastLevel) return;
        lastLevel = level;
        const Sample s = sample(level, f);
        last = s;
        peak.objects = std::max(peak.objects, s.objects);
        peak.idle = std::max(peak.idle, s.idle);
        peak.file = std::max(peak.file, s.file);
        peak.wal = std::max(peak.wal, s.wal);
        if (level % 10 == 0) print(s);
        if (level == from) atFrom = s;
        if (level == to) {
            atTo = s;
            app.runtime().quit();
        }
    };
    const int result = player.finish(app.run(game::firstScene()));
    if (result != 0 && !atFrom) return result;
    if (!atFrom || !atTo) {
        std::printf("long run: ended at level %d, before level %d\n", lastLevel,
                    atFrom ? to : from);
        if (!atFrom || !last) return 1;
        atTo = last;  // the figures up to where it got
    }
    const double growth = 100.0 * static_cast<double>(atTo->rssKb - atFrom->rssKb) /
                          static_cast<double>(atFrom->rssKb);
    // Live objects and pooled instances: bounded when the last level has no more than the
    // first measured one, give or take 10% and the objects of one duel.
    constexpr size_t kSlack = 200;
    const bool objectsBounded = atTo->objects <= atFrom->objects + atFrom->objects / 10 + kSlack;
    const bool poolsBounded = atTo->idle <= atFrom->idle + atFrom->idle / 10 + kSlack;
    std::printf(
        "long run: levels %d..%d in %lld frames: resident %ld KB -> %ld KB (%+.1f%%), live "
        "objects %zu -> %zu (peak %zu), pooled %zu -> %zu (peak %zu), save %ju B + log %ju B at "
        "most, for %ju B of values\n",
        from, atTo->level, static_cast<long long>(atTo->frame - atFrom->frame), atFrom->rssKb,
        atTo->rssKb, growth, atFrom->objects, atTo->objects, peak.objects, atFrom->idle, atTo->idle,
        peak.idle, peak.file, peak.wal, atTo->values);
    const bool ok =
        result == 0 && atTo->level == to && growth <= 10.0 && objectsBounded && poolsBounded;
    if (atTo->level != to || result != 0) {
        std::printf("long run: did not reach level %d\n", to);
    } else if (!ok) {
        std::printf("long run: NOT bounded\n");
    }
    return ok ? 0 : 1;
}

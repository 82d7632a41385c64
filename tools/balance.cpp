// Level balancing, headless and without drawing, in one of two ways:
//
// - each level on its own: the automatic player plays every level in a range from a fresh
//   save that starts at that level, with the first bow and no shopping, a few times at each
//   of a few skills;
// - campaigns (--campaigns N): N times per skill, the player plays the levels in order from
//   one fresh save, carrying its coins, bows and boosters, shopping between levels as a
//   player would and trying a lost level again, until it wins the last level of the range
//   or has lost one level --tries times running.
//
// Either writes one report of every level played (the --report format; campaigns add the
// columns try and campaign) and, when asked, its chart (--plot).
//
//   balance [--from A] [--to B] [--trials N] [--skills 0.5,0.8,1] [--seed S]
//           [--with EARLIER.csv]... --report FILE.csv [--plot FILE.png]
//   balance --campaigns N [--tries T] [--to B] [--skills 0.5,0.8,1] [--seed S]
//           [--with EARLIER.csv]... --report FILE.csv [--plot FILE.png]
//
// --with adds the rows of an earlier report (runs split over several processes are put
// together this way; --trials 0 plays nothing and only merges and draws); its campaigns are
// numbered after those already in. Give split campaign runs different seeds. Levels count from 1 as
// the game shows them; --to defaults to the last shipped level; campaigns start at level 1. Exit
// code: 0, 1 when an output could not be written, 2 on bad use.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bot/Autoplay.h"
#include "bot/BalanceChart.h"
#include "bot/BalanceReport.h"
#include "content/Game.h"
#include "content/GameData.h"
#include "data/DataLevel.h"
#include "engine/App.h"
#include "engine/Runtime.h"
#include "player/ArcherMan.h"
#include "services/Progress.h"
#include "ui/CanvasScript.h"

namespace {

namespace fs = std::filesystem;

int usage(const char* problem) {
    std::fprintf(stderr,
                 "balance: %s\nusage: balance [--from A] [--to B] [--trials N] [--skills "
                 "0.5,0.8,1] [--seed S] [--with EARLIER.csv]... --report FILE.csv [--plot "
                 "FILE.png]\n       balance --campaigns N [--tries T] [--to B] [--skills "
                 "0.5,0.8,1] [--seed S] [--with EARLIER.csv]... --report FILE.csv [--plot "
                 "FILE.png]\n",
                 problem);
    return 2;
}

bool wholeNumber(const char* text, int min, int max, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < min || v > max) return false;
    out = static_cast<int>(v);
    return true;
}

bool skillList(const std::string& text, std::vector<float>& out) {
    out.clear();
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        const float v = std::strtof(item.c_str(), &end);
        if (item.empty() || *end != '\0' || !(v >= 0 && v <= 1)) return false;
        out.push_back(v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !out.empty();
}

}  // namespace

int main(int argc, char** argv) {
    int from = 1, to = 0, trials = 3, seed = 1, campaigns = 0, tries = 8;
    bool fromGiven = false, trialsGiven = false;
    std::vector<float> skills{0.5f, 0.8f, 1.0f};
    std::string reportPath, plotPath;
    std::vector<std::string> earlier;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v) return usage(("missing value of " + a).c_str());
        ++i;
        if (a == "--from" && wholeNumber(v, 1, 1'000'000, from)) {
            fromGiven = true;
            continue;
        }
        if (a == "--to" && wholeNumber(v, 1, 1'000'000, to)) continue;
        if (a == "--trials" && wholeNumber(v, 0, 1000, trials)) {
            trialsGiven = true;
            continue;
        }
        if (a == "--campaigns" && wholeNumber(v, 1, 1000, campaigns)) continue;
        if (a == "--tries" && wholeNumber(v, 1, 1000, tries)) continue;
        if (a == "--with") {
            earlier.emplace_back(v);
            continue;
        }
        if (a == "--seed" && wholeNumber(v, 0, 1'000'000'000, seed)) continue;
        if (a == "--skills" && skillList(v, skills)) continue;
        if (a == "--report") {
            reportPath = v;
            continue;
        }
        if (a == "--plot") {
            plotPath = v;
            continue;
        }
        return usage(("bad flag or value: " + a + " " + v).c_str());
    }
    if (reportPath.empty()) return usage("--report is needed");
    if (campaigns > 0 && (fromGiven || trialsGiven)) {
        return usage(
            "a campaign starts at level 1 and counts its own tries: no --from or --trials");
    }
    std::string error;
    auto data = content::GameData::read(error);
    if (!data) {
        std::fprintf(stderr, "balance: %s\n", error.c_str());
        return 2;
    }
    if (to == 0) to = static_cast<int>(data->levels.levels.size());
    if (to < from) return usage("--to is below --from");

    const fs::path saves =
        fs::temp_directory_path() / ("archer-balance-" + std::to_string(::getpid()));
    bot::BalanceReport all;
    all.withBoosters = true;
    // The highest campaign number in `all`: each report's campaigns, and then this run's,
    // are numbered after those already in.
    int campaignsBefore = 0;
    for (const std::string& path : earlier) {
        auto rows = bot::BalanceReport::read(path, error);
        if (!rows) {
            std::fprintf(stderr, "balance: %s\n", error.c_str());
            return 2;
        }
        const int numbered = campaignsBefore;
        for (bot::LevelResult r : rows->rows) {
            if (r.campaign > 0) r.campaign += numbered;
            campaignsBefore = std::max(campaignsBefore, r.campaign);
            all.rows.push_back(r);
        }
        all.withTries = all.withTries || rows->withTries;
    }
    // One run of the game on a fresh save starting at `level` (counted from 1).
    const auto play = [&](float skill, int level, uint64_t runSeed,
                          const bot::AutoplaySettings& settings) {
        std::error_code ec;
        fs::remove_all(saves, ec);
        fs::create_directories(saves, ec);
        game::freshStart();
        engine::AppOptions o;
        o.headless = true;
        o.step = 1.0f / 60.0f;
        o.seed = runSeed;
        o.frames = engine::InputScript::kMaxFrame;
        o.saveDir = saves.string();
        bot::AutoplayOptions a;
        a.enabled = true;
        a.settings = settings;
        a.settings.skill = skill;
        engine::App app(o, game::appSetup());
        content::GameData::of(app.runtime()).use(*data);
        if (level > 1) Progress::write(app.runtime().store(), Progress::level, level - 1);
        game::registerScenes(app.runtime());
        bot::Autoplay player(app, a);
        const int code = player.finish(app.run(game::firstScene()));
        bot::BalanceReport played;
        if (player.player()) played = player.player()->report();
        return std::make_pair(code, played);
    };
    if (campaigns > 0) {
        all.withTries = true;
        for (float skill : skills) {
            for (int c = 1; c <= campaigns; ++c) {
                bot::AutoplaySettings settings;
                settings.lastLevel = to;
                settings.triesPerLevel = tries;
                const uint64_t runSeed = static_cast<uint64_t>(seed) * 7919u +
                                         static_cast<uint64_t>(c) * 104'729u +
                                         static_cast<uint64_t>(std::lround(skill * 100));
                auto [code, played] = play(skill, 1, runSeed, settings);
                for (bot::LevelResult& r : played.rows) {
                    r.campaign = campaignsBefore + c;
                    all.rows.push_back(r);
                }
                const bot::LevelResult* last = played.rows.empty() ? nullptr : &played.rows.back();
                std::printf("balance: skill %.2f campaign %d: %zu plays, %s level %d\n",
                            static_cast<double>(skill), c, played.rows.size(),
                            code != 0           ? "gave up at"
                            : last && last->won ? "won up to"
                                                : "stopped at",
                            last ? last->level : 0);
                std::fflush(stdout);
            }
        }
    } else {
        for (float skill : skills) {
            for (int level = from; level <= to; ++level) {
                for (int t = 0; t < trials; ++t) {
                    // The first bow and no shopping: the level as a fresh save meets it.
                    bot::AutoplaySettings settings;
                    settings.levels = 1;
                    settings.shop = false;
                    const uint64_t runSeed = static_cast<uint64_t>(seed) * 7919u +
                                             static_cast<uint64_t>(level) * 131u +
                                             static_cast<uint64_t>(t);
                    auto [code, played] = play(skill, level, runSeed, settings);
                    all.rows.insert(all.rows.end(), played.rows.begin(), played.rows.end());
                    std::printf("balance: skill %.2f level %d trial %d: %s\n",
                                static_cast<double>(skill), level, t + 1,
                                code != 0                                        ? "gave up"
                                : !played.rows.empty() && played.rows.back().won ? "won"
                                                                                 : "lost");
                    std::fflush(stdout);
                }
            }
        }
    }
    std::error_code ec;
    fs::remove_all(saves, ec);
    game::freshStart();
    if (!all.write(reportPath, error)) {
        std::fprintf(stderr, "balance: %s\n", error.c_str());
        return 1;
    }
    if (!plotPath.empty() && !bot::BalanceChart::plot(all, plotPath, error)) {
        std::fprintf(stderr, "balance: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

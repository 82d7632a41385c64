// Level balancing: the automatic player plays every level in a range from a fresh save
// that starts at that level, a few times at each of a few skills, headless and without
// drawing, and writes one report of every level played (the --report format) and, when
// asked, its chart (--plot).
//
//   balance [--from A] [--to B] [--trials N] [--skills 0.5,0.8,1] [--seed S]
//           [--with EARLIER.csv]... --report FILE.csv [--plot FILE.png]
//
// --with adds the rows of an earlier report (runs split over several processes are put
// together this way; --trials 0 plays nothing and only merges and draws).
// Levels count from 1 as the game shows them; --to defaults to the last shipped level.
// Exit code: 0, 1 when an output could not be written, 2 on bad use.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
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
    int from = 1, to = 0, trials = 3, seed = 1;
    std::vector<float> skills{0.5f, 0.8f, 1.0f};
    std::string reportPath, plotPath;
    std::vector<std::string> earlier;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v) return usage(("missing value of " + a).c_str());
        ++i;
        if (a == "--from" && wholeNumber(v, 1, 1'000'000, from)) continue;
        if (a == "--to" && wholeNumber(v, 1, 1'000'000, to)) continue;
        if (a == "--trials" && wholeNumber(v, 0, 1000, trials)) continue;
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
    for (const std::string& path : earlier) {
        auto rows = bot::BalanceReport::read(path, error);
        if (!rows) {
            std::fprintf(stderr, "balance: %s\n", error.c_str());
            return 2;
        }
        all.rows.insert(all.rows.end(), rows->rows.begin(), rows->rows.end());
    }
    for (float skill : skills) {
        for (int level = from; level <= to; ++level) {
            for (int t = 0; t < trials; ++t) {
                std::error_code ec;
                fs::remove_all(saves, ec);
                fs::create_directories(saves, ec);
                CanvasScript::resetRun();
                ArcherMan::lastHP = 0;
                engine::AppOptions o;
                o.headless = true;
                o.step = 1.0f / 60.0f;
                o.seed = static_cast<uint64_t>(seed) * 7919u + static_cast<uint64_t>(level) * 131u +
                         static_cast<uint64_t>(t);
                o.frames = engine::InputScript::kMaxFrame;
                o.saveDir = saves.string();
                bot::AutoplayOptions a;
                a.enabled = true;
                a.settings.skill = skill;
                a.settings.levels = 1;
                engine::App app(o, game::appSetup());
                content::GameData::of(app.runtime()).use(*data);
                Progress::write(app.runtime().store(), Progress::level, level - 1);
                game::registerScenes(app.runtime());
                bot::Autoplay player(app, a);
                const int code = player.finish(app.run(game::firstScene()));
                if (player.player()) {
                    for (const bot::LevelResult& r : player.player()->report().rows)
                        all.rows.push_back(r);
                }
                std::printf("balance: skill %.2f level %d trial %d: %s\n",
                            static_cast<double>(skill), level, t + 1,
                            code != 0                                  ? "gave up"
                            : !all.rows.empty() && all.rows.back().won ? "won"
                                                                       : "lost");
                std::fflush(stdout);
            }
        }
    }
    std::error_code ec;
    fs::remove_all(saves, ec);
    CanvasScript::resetRun();
    ArcherMan::lastHP = 0;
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

#include "engine/App.h"

#include <charconv>
#include <cstdio>
#include <fstream>

#include <CLI/CLI.hpp>

#include "engine/Log.h"
#include "engine/SceneDump.h"

namespace engine {
namespace {

constexpr float kHeadlessStep = 1.0f / 60.0f;

// "FRAME:PATH", e.g. "120:shots/home.png".
std::optional<ScreenshotRequest> parseShot(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return std::nullopt;
    ScreenshotRequest r;
    const char* first = text.data();
    auto [ptr, ec] = std::from_chars(first, first + colon, r.frame);
    if (ec != std::errc() || ptr != first + colon || r.frame < 0) return std::nullopt;
    r.path = text.substr(colon + 1);
    return r;
}

}  // namespace

std::optional<AppOptions> parseAppOptions(int argc, const char* const* argv, int& exitCode) {
    AppOptions o;
    std::vector<std::string> shots;
    CLI::App cli{"Archer Duel: a portrait archery duel", "archer-duel"};
    cli.add_flag("--headless", o.headless, "Run without a window or sound device, drawing offscreen");
    cli.add_option("--frames", o.frames, "Frames to run, then exit (0 = until closed)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--step", o.step, "Fixed frame step in seconds (default: real time; 1/60 headless)")
        ->check(CLI::Range(0.0f, 1.0f));
    cli.add_option("--seed", o.seed, "Seed of the random source");
    cli.add_option("--save-dir", o.saveDir, "Folder of the saved progress (overrides ARCHER_SAVE_DIR)");
    cli.add_option("--dump", o.dumpPath, "Write a JSON dump of the live scene here at exit");
    cli.add_option("--script", o.scriptPath, "Play a recorded script of pointer events by frame")
        ->check(CLI::ExistingFile);
    cli.add_option("--record", o.recordPath, "Record this run's pointer events as a script");
    cli.add_option("--screenshot", shots, "FRAME:FILE.png, a screenshot at that frame (repeatable)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        exitCode = cli.exit(e);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "archer-duel: %s\n\n%s", e.what(), cli.help().c_str());
        exitCode = 2;
        return std::nullopt;
    }
    for (const std::string& s : shots) {
        auto r = parseShot(s);
        if (!r) {
            std::fprintf(stderr, "archer-duel: --screenshot wants FRAME:FILE, got \"%s\"\n\n%s",
                         s.c_str(), cli.help().c_str());
            exitCode = 2;
            return std::nullopt;
        }
        o.screenshots.push_back(*r);
    }
    if (o.step == 0 && o.headless) o.step = kHeadlessStep;
    exitCode = 0;
    return o;
}

App::App(AppOptions options) : options_(std::move(options)) {
    RuntimeConfig cfg;
    cfg.seed = options_.seed;
    cfg.headless = options_.headless;
    runtime_ = std::make_unique<Runtime>(cfg);
    const auto storePath = defaultStorePath(options_.saveDir);
    if (storePath.empty()) {
        LOG_ERROR("no folder for the saved progress; this run keeps it in memory only");
    } else {
        runtime_->setStore(Store::open(storePath, runtime_->clock()));
    }
}

App::~App() = default;

int App::run(const std::string& firstScene) {
    if (!runtime_->hasScene(firstScene)) {
        LOG_ERROR("no scene called \"%s\"", firstScene.c_str());
        return 1;
    }
    runtime_->loadSceneNow(firstScene);
    const int code = runHeadless();
    runtime_->store().save();
    if (!writeDump()) return 1;
    return code;
}

int App::runHeadless() {
    const int64_t frames = options_.frames > 0 ? options_.frames : 600;
    const float step = options_.step > 0 ? options_.step : kHeadlessStep;
    for (int64_t i = 0; i < frames && !runtime_->quitRequested(); ++i) runtime_->frame(step);
    return 0;
}

bool App::writeDump() {
    if (options_.dumpPath.empty()) return true;
    std::ofstream out(options_.dumpPath);
    if (!out) {
        LOG_ERROR("cannot write the scene dump to %s", options_.dumpPath.c_str());
        return false;
    }
    out << dumpRuntime(*runtime_).dump(2) << '\n';
    return static_cast<bool>(out);
}

}  // namespace engine

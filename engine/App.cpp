#include "engine/App.h"

#include <SDL.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>

#include <CLI/CLI.hpp>

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/SaveLock.h"
#include "engine/SceneDump.h"
#include "engine/Screenshot.h"
#include "engine/Window.h"

namespace engine {
namespace {

constexpr float kHeadlessStep = 1.0f / 60.0f;
constexpr int64_t kHeadlessFrames = 600;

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

// A flag's value that is not what the flag wants: the whole error line.
std::string badValue(std::string_view flag, std::string_view wants, std::string_view got) {
    return std::string(flag) + " wants " + std::string(wants) + ", got \"" + std::string(got) +
           "\"";
}

// A whole number in [min, max], digits only (no sign, no spaces, nothing after).
template <typename Int>
bool parseWhole(std::string_view flag, const std::string& text, Int min, Int max, Int& out,
                std::string& error) {
    const std::string wants =
        "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    Int value{};
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (text.empty() || text[0] == '+' || ec != std::errc() || ptr != last || value < min ||
        value > max) {
        error = badValue(flag, wants, text);
        return false;
    }
    out = value;
    return true;
}

bool parseStep(const std::string& text, float& out, std::string& error) {
    double value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (text.empty() || ec != std::errc() || ptr != last || !std::isfinite(value) || value < 0 ||
        value > 1) {
        error = badValue("--step", "seconds from 0 to 1 (0 = real time)", text);
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

// An output the run writes (at the end, or as it goes) must be writable before it starts,
// so a bad path costs nothing. A file made only to find that out is removed again.
bool checkOutput(std::string_view flag, const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.empty()) {
        error = std::string(flag) + " wants a file name, got nothing";
        return false;
    }
    if (fs::is_directory(path, ec)) {
        error = std::string(flag) + ": " + path + " is a folder, not a file";
        return false;
    }
    const bool existed = fs::exists(path, ec);
    {
        std::ofstream probe(path, std::ios::app);
        if (!probe) {
            error = std::string(flag) + ": cannot write " + path;
            return false;
        }
    }
    if (!existed) fs::remove(path, ec);
    return true;
}

}  // namespace

std::optional<AppOptions> parseAppOptions(int argc, const char* const* argv, int& exitCode,
                                          const AppSetup& setup) {
    AppOptions o;
    std::vector<std::string> shots;
    // Numbers are taken as text and read here, so every bad value gets one clear line.
    std::string framesText, stepText, seedText;
    const char* program = setup.program.c_str();
    CLI::App cli{setup.about, setup.program};
    cli.add_flag("--headless", o.headless,
                 "Run without a window or sound device, drawing offscreen");
    cli.add_flag("--verbose", o.verbose, "Also print the debug lines of the log");
    auto* frames =
        cli.add_option("--frames", framesText, "Frames to run, then exit (0 = until closed)")
            ->type_name("N");
    auto* step = cli.add_option("--step", stepText,
                                "Fixed frame step in seconds (default: real time; 1/60 headless)")
                     ->type_name("SECONDS");
    auto* seed = cli.add_option("--seed", seedText, "Seed of the random source")->type_name("N");
    const std::string& saveVariable = setup.saveFolder.environmentVariable;
    cli.add_option("--save-dir", o.saveDir,
                   saveVariable.empty()
                       ? std::string("Folder of the saved progress")
                       : "Folder of the saved progress (overrides " + saveVariable + ")");
    auto* dump =
        cli.add_option("--dump", o.dumpPath, "Write a JSON dump of the live scene here at exit");
    cli.add_option("--script", o.scriptPath,
                   "Play a recorded script of pointer events by frame (its seed and step apply "
                   "unless given)")
        ->check(CLI::ExistingFile);
    auto* record = cli.add_option("--record", o.recordPath, "Record this run's input as a script");
    cli.add_option("--screenshot", shots,
                   "FRAME:FILE.png, a PNG of what frame FRAME (from 0) drew (repeatable)");
    // The game's own flags: their values are handed over once parsing is done.
    std::vector<std::string> values(setup.flags.size());
    std::vector<CLI::Option*> given(setup.flags.size(), nullptr);
    for (size_t i = 0; i < setup.flags.size(); ++i) {
        const AppFlag& f = setup.flags[i];
        if (f.value.empty()) {
            given[i] = cli.add_flag(f.name, f.help)->disable_flag_override();
        } else {
            given[i] = cli.add_option(f.name, values[i], f.help)->type_name(f.value);
        }
    }
    // One line, never the whole usage: the problem is what the player must see.
    const auto fail = [&](const std::string& line) {
        std::fprintf(stderr, "%s: %s (see --help)\n", program, line.c_str());
        exitCode = 2;
        return std::nullopt;
    };
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        exitCode = cli.exit(e);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        return fail(e.what());
    }
    std::string error;
    if (frames->count() > 0 &&
        !parseWhole<int64_t>("--frames", framesText, 0, InputScript::kMaxFrame, o.frames, error))
        return fail(error);
    if (step->count() > 0 && !parseStep(stepText, o.step, error)) return fail(error);
    if (seed->count() > 0 &&
        !parseWhole<uint64_t>("--seed", seedText, 0, std::numeric_limits<uint64_t>::max(), o.seed,
                              error))
        return fail(error);
    for (size_t i = 0; i < setup.flags.size(); ++i) {
        const AppFlag& f = setup.flags[i];
        if (given[i]->count() == 0 || !f.take) continue;
        const std::string problem = f.take(values[i]);
        if (!problem.empty()) return fail(problem);
    }
    for (const std::string& s : shots) {
        auto r = parseShot(s);
        if (!r || r->frame > InputScript::kMaxFrame)
            return fail(badValue("--screenshot", "FRAME:FILE", s));
        if (!checkOutput("--screenshot", r->path, error)) return fail(error);
        o.screenshots.push_back(*r);
    }
    if (dump->count() > 0 && !checkOutput("--dump", o.dumpPath, error)) return fail(error);
    if (record->count() > 0 && !checkOutput("--record", o.recordPath, error)) return fail(error);
    o.seedGiven = seed->count() > 0;
    o.stepGiven = step->count() > 0 && o.step > 0;
    if (o.step == 0 && o.headless) o.step = kHeadlessStep;
    exitCode = 0;
    return o;
}

App::App(AppOptions options, AppSetup setup)
    : options_(std::move(options)), setup_(std::move(setup)) {
    setLogDebug(options_.verbose);
    RuntimeConfig cfg = setup_.runtime;
    cfg.seed = options_.seed;
    cfg.headless = options_.headless;
    // A window shows every frame; a headless run draws only its screenshot frames.
    cfg.drawEveryFrame = !options_.headless;
    if (!options_.scriptPath.empty()) {
        script_ = InputScript::load(options_.scriptPath, scriptError_);
        if (script_ && script_->seed && !options_.seedGiven) cfg.seed = *script_->seed;
    }
    options_.seed = cfg.seed;
    runtime_ = std::make_unique<Runtime>(cfg);
    const auto storePath = defaultStorePath(options_.saveDir, setup_.saveFolder);
    SaveLock::Result lock = SaveLock::Result::NoLock;
    if (!storePath.empty()) saveLock_ = SaveLock::acquire(storePath, lock);
    if (storePath.empty()) {
        LOG_ERROR("no folder for the saved progress; this run keeps it in memory only");
    } else if (lock == SaveLock::Result::Taken) {
        // Two copies writing one save would each overwrite the other's progress.
        LOG_ERROR(
            "another copy of the game is using the save in %s; this run keeps its "
            "progress in memory only",
            storePath.parent_path().c_str());
    } else {
        runtime_->setStore(Store::open(storePath, runtime_->clock()));
    }
}

App::~App() = default;

std::optional<float> App::fixedStep() const {
    if (options_.stepGiven) return options_.step;
    if (script_) {
        if (script_->step) return script_->step;
        // A real-time recording: its frame steps are replayed one by one.
        return std::nullopt;
    }
    if (options_.headless) return options_.step > 0 ? options_.step : kHeadlessStep;
    return std::nullopt;
}

float App::stepFor(int64_t frame, float measured) const {
    if (auto fixed = fixedStep()) return *fixed;
    if (script_) {
        if (const ScriptFrame* f = script_->frame(frame); f && f->dt) return *f->dt;
        return options_.headless ? kHeadlessStep : measured;
    }
    return measured;
}

void App::deliver(const FrameInput& input) {
    for (const PointerEvent& e : input.pointers) runtime_->queuePointer(e);
    if (input.back) runtime_->queueBack();
    if (input.pause) runtime_->queuePause();
}

bool App::wantsScreenshot(int64_t frame) const {
    for (const ScreenshotRequest& r : options_.screenshots) {
        if (r.frame == frame) return true;
    }
    return false;
}

bool App::takeScreenshots(int64_t frame) {
    bool ok = true;
    for (const ScreenshotRequest& r : options_.screenshots) {
        if (r.frame != frame) continue;
        std::string error;
        if (saveScreenshot(runtime_->system<Graphics>(), r.path, error)) {
            LOG_INFO("screenshot of frame %lld: %s", static_cast<long long>(frame), r.path.c_str());
        } else {
            LOG_ERROR("screenshot of frame %lld: %s", static_cast<long long>(frame), error.c_str());
            ok = false;
        }
    }
    return ok;
}

int App::run(const std::string& firstScene) {
    if (!runtime_->hasScene(firstScene)) {
        LOG_ERROR("no scene called \"%s\"", firstScene.c_str());
        return 1;
    }
    if (!options_.scriptPath.empty() && !script_) {
        LOG_ERROR("%s", scriptError_.c_str());
        return 2;
    }
    if (script_ && script_->screenWidth > 0 &&
        (script_->screenWidth != runtime_->screenWidth() ||
         script_->screenHeight != runtime_->screenHeight())) {
        LOG_WARN("the script was recorded on a %dx%d screen, this one is %dx%d",
                 script_->screenWidth, script_->screenHeight, runtime_->screenWidth(),
                 runtime_->screenHeight());
    }

    if (!options_.recordPath.empty()) {
        std::string error;
        if (!recorder_.open(options_.recordPath, options_.seed, fixedStep(),
                            runtime_->screenWidth(), runtime_->screenHeight(), error)) {
            LOG_ERROR("%s", error.c_str());
            return 1;
        }
    }
    if (!options_.headless) {
        WindowConfig wc;
        wc.title = setup_.windowTitle;
        wc.hidden = options_.hiddenWindow;
        window_ = std::make_unique<Window>(*runtime_, wc);
        if (!window_->isOpen()) {
            LOG_ERROR("%s (run with --headless to play without a window)",
                      window_->error().c_str());
            window_.reset();
            return 1;
        }
        // Before the scene exists, so every texture is made on the window's renderer.
        runtime_->system<Graphics>().useRenderer(window_->renderer());
        // A frame that would draw the same picture again leaves the shown one.
        runtime_->system<Graphics>().keepUnchangedPicture = true;
    }

    runtime_->loadSceneNow(firstScene);
    const int code = loop();
    runtime_->store().save();

    if (window_) {
        runtime_->system<Graphics>().detachRenderer();
        window_.reset();
    }
    if (!writeDump()) return 1;
    return code != 0 ? code : (failed_ ? 1 : 0);
}

int App::loop() {
    Window* window = window_.get();
    int64_t frames = options_.frames;
    if (frames <= 0 && script_) frames = script_->length();
    if (frames <= 0 && options_.headless) frames = kHeadlessFrames;
    const std::optional<float> fixed = fixedStep();

    const uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t last = SDL_GetPerformanceCounter();
    int64_t frame = 0;
    for (; frames <= 0 || frame < frames; ++frame) {
        const uint64_t start = SDL_GetPerformanceCounter();
        const int target = runtime_->time().targetFrameRate;
        float measured = target > 0 ? 1.0f / static_cast<float>(target) : kHeadlessStep;
        if (frame > 0)
            measured =
                static_cast<float>(static_cast<double>(start - last) / static_cast<double>(freq));
        last = start;

        if (beforeFrame) beforeFrame(frame);
        input_.clear();
        if (window) {
            window->pollEvents();
            if (window->takePictureLost()) runtime_->system<Graphics>().invalidatePicture();
            window->input().take(input_);
            if (window->closeRequested()) {
                // Deliver a last pause (the app is terminating) between frames, then stop.
                if (input_.pause) runtime_->onPause.emit();
                break;
            }
        }
        if (script_) {
            const ScriptFrame* f = script_->frame(frame);
            input_ = f ? f->input : FrameInput{};
        }
        if (feedInput) feedInput(frame, input_);
        const float dt = stepFor(frame, measured);
        recorder_.record(frame, input_, fixed ? std::nullopt : std::optional<float>(dt));
        deliver(input_);

        if (wantsScreenshot(frame)) runtime_->drawNextFrame();
        runtime_->frame(dt);
        if (!takeScreenshots(frame)) failed_ = true;

        if (window) {
            // The same picture as the last frame's is already shown.
            Graphics& graphics = runtime_->system<Graphics>();
            const bool shown = !graphics.pictureKept();
            if (shown) window->present();
            // The frame-rate cap (vsync alone may run faster than the setting asks). With
            // no cap asked for and no vsync to wait on (nothing shown is nothing to wait
            // on), 60 a second: never a spinning core.
            const int cap = target > 0 ? target : (window->vsync() && shown ? 0 : 60);
            if (cap > 0) {
                const double budget = 1.0 / cap;
                const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                                     static_cast<double>(freq);
                if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
            }
        }
        if (runtime_->quitRequested()) {
            ++frame;
            break;
        }
    }
    for (const ScreenshotRequest& r : options_.screenshots) {
        if (r.frame >= frame) {
            LOG_ERROR("no screenshot of frame %lld for %s: the run ended after %lld frames",
                      static_cast<long long>(r.frame), r.path.c_str(),
                      static_cast<long long>(frame));
            failed_ = true;
        }
    }
    if (recorder_.isOpen() && !recorder_.finish(frame)) {
        LOG_ERROR("the recording %s could not be written completely", options_.recordPath.c_str());
        failed_ = true;
    }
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

/*
 * Turns command-line arguments into options and runs a scene frame by frame, in a window or
 * headless. parseAppOptions fills the options, the constructor reads the input script, if one is
 * named, and builds the Runtime, and run opens the recorder and the window before it loads the
 * scene and enters loop. A pass of loop gathers input, picks a time step, records both, feeds the
 * runtime, runs the frame, takes screenshots and presents. Failures that need not stop the run are
 * kept in failed_ and make the exit code 1 at the end.
 */
#include "engine/App.h"

#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <fstream>

#include <CLI/CLI.hpp>

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/SceneDump.h"
#include "engine/Screenshot.h"
#include "engine/Window.h"

namespace engine {
namespace {

constexpr float kHeadlessStep = 1.0f / 60.0f;
// At the default headless step this is ten seconds of game time.
constexpr int64_t kHeadlessFrames = 600;

// "FRAME:PATH", e.g. "120:shots/home.png".
std::optional<ScreenshotRequest> parseShot(const std::string& text) {
    // The first colon splits the text, so the path may hold colons of its own. Both sides must be
    // non-empty.
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return std::nullopt;
    ScreenshotRequest r;
    const char* first = text.data();
    auto [ptr, ec] = std::from_chars(first, first + colon, r.frame);
    // The number must fill everything before the colon: "12a:x.png" stops at the `a` and is
    // refused, and so is a negative frame.
    if (ec != std::errc() || ptr != first + colon || r.frame < 0) return std::nullopt;
    r.path = text.substr(colon + 1);
    return r;
}

}  // namespace

// Parsing goes in two stages: CLI11 checks the built-in flags and collects the game's, then the
// game's values and the screenshot requests are checked here. A failure at either stage gives exit
// code 2 and no options.
std::optional<AppOptions> parseAppOptions(int argc, const char* const* argv, int& exitCode,
                                          const AppSetup& setup) {
    AppOptions o;
    std::vector<std::string> shots;
    const char* program = setup.program.c_str();
    CLI::App cli{setup.about, setup.program};
    cli.add_flag("--headless", o.headless,
                 "Run without a window or sound device, drawing offscreen");
    cli.add_option("--frames", o.frames, "Frames to run, then exit (0 = until closed)")
        ->check(CLI::NonNegativeNumber);
    auto* step = cli.add_option("--step", o.step,
                                "Fixed frame step in seconds (default: real time; 1/60 headless)")
                     ->check(CLI::Range(0.0f, 1.0f));
    auto* seed = cli.add_option("--seed", o.seed, "Seed of the random source");
    const std::string& saveVariable = setup.saveFolder.environmentVariable;
    cli.add_option("--save-dir", o.saveDir,
                   saveVariable.empty()
                       ? std::string("Folder of the saved progress")
                       : "Folder of the saved progress (overrides " + saveVariable + ")");
    cli.add_option("--dump", o.dumpPath, "Write a JSON dump of the live scene here at exit");
    cli.add_option("--script", o.scriptPath,
                   "Play a recorded script of pointer events by frame (its seed and step apply "
                   "unless given)")
        ->check(CLI::ExistingFile);
    cli.add_option("--record", o.recordPath, "Record this run's input as a script");
    cli.add_option("--screenshot", shots,
                   "FRAME:FILE.png, a PNG of what frame FRAME (from 0) drew (repeatable)");
    // The game's own flags: their values are handed over once parsing is done.
    std::vector<std::string> values(setup.flags.size());
    // CLI11 keeps references to the elements of `values` until it parses, so the vectors get their
    // full size before the loop and must not grow afterwards.
    std::vector<CLI::Option*> given(setup.flags.size(), nullptr);
    for (size_t i = 0; i < setup.flags.size(); ++i) {
        const AppFlag& f = setup.flags[i];
        if (f.value.empty()) {
            // A flag without a value name is a plain switch: `--flag=value` is refused, and its
            // entry in `values` stays empty.
            given[i] = cli.add_flag(f.name, f.help)->disable_flag_override();
        } else {
            given[i] = cli.add_option(f.name, values[i], f.help)->type_name(f.value);
        }
    }
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // This handler must come before the ParseError one, since CallForHelp derives from it and
        // a request for help would otherwise end as an error.
        exitCode = cli.exit(e);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "%s: %s\n\n%s", program, e.what(), cli.help().c_str());
        exitCode = 2;
        return std::nullopt;
    }
    for (size_t i = 0; i < setup.flags.size(); ++i) {
        const AppFlag& f = setup.flags[i];
        // count() tells a flag that was given from one left out, which an empty value could not.
        // The handlers run in the order of setup.flags, whatever the order on the command line,
        // and answer with a problem text, empty when they accept.
        if (given[i]->count() == 0 || !f.take) continue;
        const std::string problem = f.take(values[i]);
        if (!problem.empty()) {
            std::fprintf(stderr, "%s: %s\n\n%s", program, problem.c_str(), cli.help().c_str());
            exitCode = 2;
            return std::nullopt;
        }
    }
    for (const std::string& s : shots) {
        auto r = parseShot(s);
        if (!r) {
            std::fprintf(stderr, "%s: --screenshot wants FRAME:FILE, got \"%s\"\n\n%s", program,
                         s.c_str(), cli.help().c_str());
            exitCode = 2;
            return std::nullopt;
        }
        o.screenshots.push_back(*r);
    }
    o.seedGiven = seed->count() > 0;
    // `--step 0` counts as not given, so a script's own step still applies.
    o.stepGiven = step->count() > 0 && o.step > 0;
    // stepGiven stays false here, so this default does not override the step of a script.
    if (o.step == 0 && o.headless) o.step = kHeadlessStep;
    exitCode = 0;
    return o;
}

App::App(AppOptions options, AppSetup setup)
    : options_(std::move(options)), setup_(std::move(setup)) {
    RuntimeConfig cfg = setup_.runtime;
    cfg.seed = options_.seed;
    cfg.headless = options_.headless;
    // A window shows every frame; a headless run draws only its screenshot frames.
    cfg.drawEveryFrame = !options_.headless;
    // The script is read before the Runtime is made because it may supply the seed; a seed from
    // the command line wins. A load failure is only remembered in scriptError_, and run reports
    // it.
    if (!options_.scriptPath.empty()) {
        script_ = InputScript::load(options_.scriptPath, scriptError_);
        if (script_ && script_->seed && !options_.seedGiven) cfg.seed = *script_->seed;
    }
    // Written back so that the recorder stores the seed really used, even when it came from a
    // script.
    options_.seed = cfg.seed;
    runtime_ = std::make_unique<Runtime>(cfg);
    const auto storePath = defaultStorePath(options_.saveDir, setup_.saveFolder);
    if (storePath.empty()) {
        LOG_ERROR("no folder for the saved progress; this run keeps it in memory only");
    } else {
        runtime_->setStore(Store::open(storePath, runtime_->clock()));
    }
}

App::~App() = default;

// The step that holds for the whole run, or nothing when it varies by frame. A step from the
// command line wins over the script's, and the script's over the headless default.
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

// Picks one frame's step. Without a fixed step, a script's recorded step for that frame comes
// first; a script frame without one takes 1/60 s when headless and the measured time in a window.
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

// Asked before the frame runs, since a headless runtime draws only the frames it is told to.
bool App::wantsScreenshot(int64_t frame) const {
    for (const ScreenshotRequest& r : options_.screenshots) {
        if (r.frame == frame) return true;
    }
    return false;
}

// Several requests may name the same frame. A failed one does not stop the others, but makes the
// result false.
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
    // The constructor could not return an error, so a script that failed to load ends the run
    // here, before a recording or a window is opened.
    if (!options_.scriptPath.empty() && !script_) {
        LOG_ERROR("%s", scriptError_.c_str());
        return 2;
    }
    // A width of 0 skips the comparison. A different size only warns, and the replay goes on.
    if (script_ && script_->screenWidth > 0 &&
        (script_->screenWidth != runtime_->screenWidth() ||
         script_->screenHeight != runtime_->screenHeight())) {
        LOG_WARN("the script was recorded on a %dx%d screen, this one is %dx%d",
                 script_->screenWidth, script_->screenHeight, runtime_->screenWidth(),
                 runtime_->screenHeight());
    }

    if (!options_.recordPath.empty()) {
        std::string error;
        // With no fixed step the recorder gets an empty one here, and loop hands it the step of
        // each frame instead.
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
    }

    runtime_->loadSceneNow(firstScene);
    const int code = loop();
    // Saved once the loop has ended, however it ended, and before the window goes.
    runtime_->store().save();

    if (window_) {
        // The renderer belongs to the window, so Graphics must let go of it before the window is
        // destroyed.
        runtime_->system<Graphics>().detachRenderer();
        window_.reset();
    }
    // The dump is written even when a screenshot or the recording failed; its own failure gives 1.
    if (!writeDump()) return 1;
    return code != 0 ? code : (failed_ ? 1 : 0);
}

int App::loop() {
    Window* window = window_.get();
    int64_t frames = options_.frames;
    // A frame count from the options wins, then the script's length, then the headless default. In
    // a window with none of these, `frames` stays 0 and the loop has no limit.
    if (frames <= 0 && script_) frames = script_->length();
    if (frames <= 0 && options_.headless) frames = kHeadlessFrames;
    const std::optional<float> fixed = fixedStep();

    const uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t last = SDL_GetPerformanceCounter();
    int64_t frame = 0;
    for (; frames <= 0 || frame < frames; ++frame) {
        const uint64_t start = SDL_GetPerformanceCounter();
        const int target = runtime_->time().targetFrameRate;
        // The first frame has no earlier one to measure from, so it takes the target's length, for
        // example 1/30 s at a target of 30, or 1/60 s without a target.
        float measured = target > 0 ? 1.0f / static_cast<float>(target) : kHeadlessStep;
        if (frame > 0)
            measured =
                static_cast<float>(static_cast<double>(start - last) / static_cast<double>(freq));
        last = start;

        if (beforeFrame) beforeFrame(frame);
        input_.clear();
        if (window) {
            window->pollEvents();
            window->input().take(input_);
            // Closing stops before the frame is run, so that frame is not counted.
            if (window->closeRequested()) {
                // Deliver a last pause (the app is terminating) between frames, then stop.
                if (input_.pause) runtime_->onPause.emit();
                break;
            }
        }
        // Script input replaces what the window gathered, though the window is still polled so
        // that it can be closed. A frame the script does not list gets empty input.
        if (script_) {
            const ScriptFrame* f = script_->frame(frame);
            input_ = f ? f->input : FrameInput{};
        }
        const float dt = stepFor(frame, measured);
        // The step is stored per frame only when no fixed step already stands for the whole
        // recording.
        recorder_.record(frame, input_, fixed ? std::nullopt : std::optional<float>(dt));
        deliver(input_);

        // Must come before frame(), which does the drawing.
        if (wantsScreenshot(frame)) runtime_->drawNextFrame();
        runtime_->frame(dt);
        // Taken before present(), after which SDL no longer guarantees the back buffer's contents.
        if (!takeScreenshots(frame)) failed_ = true;

        if (window) {
            window->present();
            // The frame-rate cap (vsync alone may run faster than the setting asks). With
            // no cap asked for and no vsync to wait on, 60 a second: never a spinning core.
            const int cap = target > 0 ? target : (window->vsync() ? 0 : 60);
            if (cap > 0) {
                const double budget = 1.0 / cap;
                const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                                     static_cast<double>(freq);
                // With a cap of 30 the budget is 33.3 ms; if 12 ms are spent, the wait is 21 ms,
                // cut down to whole milliseconds.
                if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
            }
        }
        if (runtime_->quitRequested()) {
            // The frame that asked to quit has run, so it counts: quitting in frame 9 leaves
            // `frame` at 10, and a screenshot of frame 9 is not reported as missed below.
            ++frame;
            break;
        }
    }
    for (const ScreenshotRequest& r : options_.screenshots) {
        // `frame` is now the number of frames run, so a request at or past it was never reached.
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
    // No dump asked for counts as success.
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

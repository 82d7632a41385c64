#include "engine/App.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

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
#include "engine/OutputFile.h"
#include "engine/SaveLock.h"
#include "engine/SceneDump.h"
#include "engine/Screenshot.h"
#include "engine/WebPlatform.h"
#include "engine/Window.h"

namespace engine {
namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void noteStopSignal(int sig) {
    g_stopSignal = sig;
}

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

void settleProcess() {
    // 0, 1 and 2 open before anything else is: a file opened later (the save) must never be
    // the standard error the log goes to.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
    // A log nobody reads any more (a closed pipe) and a file size limit are failed writes,
    // reported where they happen, not the end of the game.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    // SIGTERM and SIGINT end the run between two frames, the progress saved, windowed or
    // headless (with or without drawing). Installed before SDL starts, which then keeps them.
    for (int sig : {SIGTERM, SIGINT}) {
        struct sigaction current {};
        if (::sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = noteStopSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(sig, &action, nullptr);
    }
}

int stopSignal() {
    return g_stopSignal;
}

std::optional<AppOptions> parseAppOptions(int argc, const char* const* argv, int& exitCode,
                                          const AppSetup& setup) {
    settleProcess();
    AppOptions o;
    std::vector<std::string> shots;
    // Numbers are taken as text and read here, so every bad value gets one clear line.
    std::string framesText, stepText, seedText;
    const char* program = setup.program.c_str();
    CLI::App cli{setup.about, setup.program};
    cli.add_flag("--headless", o.headless,
                 "Run without a window or sound device, drawing offscreen");
    cli.add_flag("--verbose", o.verbose,
                 "Also print the info and debug lines of the log (a headless run otherwise prints "
                 "only warnings and errors)");
    auto* frames =
        cli.add_option("--frames", framesText, "Frames to run, then exit (0 = until closed)")
            ->type_name("N");
    auto* step = cli.add_option("--step", stepText,
                                "Fixed frame step in seconds (default: real time; 1/60 headless)")
                     ->type_name("SECONDS");
    auto* seed = cli.add_option("--seed", seedText, "Seed of the random source")->type_name("N");
    const std::string& saveVariable = setup.saveFolder.environmentVariable;
    auto* saveDir = cli.add_option(
        "--save-dir", o.saveDir,
        saveVariable.empty() ? std::string("Folder of the saved progress")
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
    if (saveDir->count() > 0) {
        std::error_code ec;
        if (o.saveDir.empty()) return fail("--save-dir wants a folder, got nothing");
        if (std::filesystem::exists(o.saveDir, ec) && !std::filesystem::is_directory(o.saveDir, ec))
            return fail("--save-dir: " + printableLine(o.saveDir, 200) + " is not a folder");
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
    : options_(std::move(options)), setup_(std::move(setup)), logWasQuiet_(logQuiet()) {
    setLogDebug(options_.verbose);
    // A headless run says only what is wrong (warnings and errors) unless --verbose asks
    // for the rest; a windowed one also says which window and renderer it got.
    if (options_.headless) setLogQuiet(!options_.verbose);
    RuntimeConfig cfg = setup_.runtime;
    cfg.seed = options_.seed;
    cfg.headless = options_.headless;
    // A window shows every frame; a headless run draws only its screenshot frames.
    cfg.drawEveryFrame = !options_.headless;
    if (!options_.scriptPath.empty()) {
        script_ = InputScript::load(options_.scriptPath, scriptError_, setup_.scriptFormat);
        if (script_ && script_->seed && !options_.seedGiven) cfg.seed = *script_->seed;
    }
    options_.seed = cfg.seed;
    LOG_DEBUG("asset folder %s", cfg.assetDir.c_str());
    runtime_ = std::make_unique<Runtime>(cfg);
    const auto storePath = defaultStorePath(options_.saveDir, setup_.saveFolder);
    SaveLock::Result lock = SaveLock::Result::NoLock;
    std::string why;
    if (!storePath.empty()) saveLock_ = SaveLock::acquire(storePath, lock, why);
    if (storePath.empty()) {
        LOG_ERROR("no folder for the saved progress; this run keeps it in memory only");
        runtime_->setStore(Store::inMemoryBecause("no folder for the save could be found"));
    } else if (lock == SaveLock::Result::Taken) {
        // Two copies writing one save would each overwrite the other's progress.
        LOG_ERROR(
            "another copy of the game is using the save %s; this run keeps its progress in "
            "memory only",
            storePath.c_str());
        runtime_->setStore(Store::inMemoryBecause("another copy of the game is using the save"));
    } else if (lock == SaveLock::Result::ReadOnly) {
        // Read into memory and never written (the store says so); no other copy can write
        // it either, so no lock is needed.
        runtime_->setStore(Store::open(storePath, runtime_->clock()));
    } else if (lock != SaveLock::Result::Held) {
        // Without the lock a second copy could write the same file: not used at all.
        LOG_ERROR(
            "cannot use the save file %s: %s; it is not touched, and this run keeps its "
            "progress in memory only",
            storePath.c_str(), why.c_str());
        runtime_->setStore(Store::inMemoryBecause("the save file cannot be used: " + why));
    } else {
        runtime_->setStore(Store::open(storePath, runtime_->clock()));
        // A damaged save moved aside leaves a fresh file in its place: the lock follows.
        if (!saveLock_->covers(storePath)) {
            saveLock_.reset();
            saveLock_ = SaveLock::acquire(storePath, lock, why);
        }
        // A save file made again after its folder was removed is a new file: the lock moves
        // to it before anything is written, or another copy that took it first keeps it.
        runtime_->store().onRecreated([this, storePath] {
            SaveLock::Result result = SaveLock::Result::NoLock;
            std::string problem;
            std::unique_ptr<SaveLock> fresh = SaveLock::acquire(storePath, result, problem);
            if (!fresh) return false;
            saveLock_ = std::move(fresh);
            return true;
        });
#ifdef __EMSCRIPTEN__
        // The save lives in the page's memory until copied to the browser's storage.
        runtime_->store().onSaved(&webSaved);
#endif
    }
}

App::~App() {
    // The last word of the program (after whatever a tool around the run reports): what
    // the player did since the last good save is gone.
    if (ranUnsaved_ && runtime_) {
        const std::string& why = runtime_->store().saveProblem();
        LOG_ERROR("this run's progress since the last save is NOT saved: %s",
                  why.empty() ? "the save could not be written" : why.c_str());
    }
    // What the game says while it shuts down is as quiet as what it said while it ran.
    window_.reset();
    runtime_.reset();
    if (options_.headless) setLogQuiet(logWasQuiet_);
}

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
                            runtime_->screenWidth(), runtime_->screenHeight(), error,
                            setup_.scriptFormat)) {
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
#ifdef __EMSCRIPTEN__
    // The browser's animation frame calls each turn; this call does not return (the
    // page lives on), and the end of a run with a frame count is finished by the last turn.
    webRunLoop(*this);
#endif
    return finishRun(loop());
}

int App::finishRun(int code) {
    Store& store = runtime_->store();
    store.save();
    if (window_) {
        runtime_->system<Graphics>().detachRenderer();
        window_.reset();
    }
    const bool dumped = writeDump();
    int result = code != 0 ? code : (failed_ || !dumped ? 1 : 0);
    if (store.hasPendingWrites()) {
        ranUnsaved_ = true;
        if (options_.headless && result == 0) result = 1;
    }
    return result;
}

int App::loop() {
    startLoop();
    while (turn()) {
    }
    return finishLoop();
}

void App::startLoop() {
    loop_ = LoopState{};
    loop_.frames = options_.frames;
    if (loop_.frames <= 0 && script_) loop_.frames = script_->length();
    if (loop_.frames <= 0 && options_.headless) loop_.frames = kHeadlessFrames;
    loop_.fixed = fixedStep();
    loop_.freq = SDL_GetPerformanceFrequency();
    loop_.last = SDL_GetPerformanceCounter();
}

bool App::turn() {
    Window* window = window_.get();
    const int64_t frame = loop_.frame;
    if (loop_.frames > 0 && frame >= loop_.frames) return false;
    const uint64_t freq = loop_.freq;
    const uint64_t start = SDL_GetPerformanceCounter();
    const int target = runtime_->time().targetFrameRate;
    float measured = target > 0 ? 1.0f / static_cast<float>(target) : kHeadlessStep;
    if (frame > 0)
        measured =
            static_cast<float>(static_cast<double>(start - loop_.last) / static_cast<double>(freq));
    loop_.last = start;

    if (beforeFrame) beforeFrame(frame);
    input_.clear();
    if (window) {
        window->pollEvents();
        if (window->takePictureLost()) runtime_->system<Graphics>().invalidatePicture();
        window->input().take(input_);
        if (window->closeRequested()) {
            // Deliver a last pause (the app is terminating) between frames, then stop.
            if (input_.pause) runtime_->onPause.emit();
            return false;
        }
    }
    if (script_) {
        const ScriptFrame* f = script_->frame(frame);
        input_ = f ? f->input : FrameInput{};
    }
    if (feedInput) feedInput(frame, input_);
    const float dt = stepFor(frame, measured);
    recorder_.record(frame, input_, loop_.fixed ? std::nullopt : std::optional<float>(dt));
    deliver(input_);

    if (wantsScreenshot(frame)) runtime_->drawNextFrame();
    runtime_->frame(dt);
    if (!takeScreenshots(frame)) failed_ = true;

    if (window) {
        // The same picture as the last frame's is already shown.
        Graphics& graphics = runtime_->system<Graphics>();
        const bool shown = !graphics.pictureKept();
        if (shown) window->present();
#ifndef __EMSCRIPTEN__
        // The frame-rate cap (vsync alone may run faster than the setting asks). With
        // no cap asked for and no vsync to wait on (nothing shown is nothing to wait on),
        // 60 a second: never a spinning core. (In a browser the page's animation frame
        // paces the loop instead.)
        const int cap = target > 0 ? target : (window->vsync() && shown ? 0 : 60);
        if (cap > 0) {
            const double budget = 1.0 / cap;
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                                 static_cast<double>(freq);
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
#endif
    }
    loop_.frame = frame + 1;
    if (runtime_->quitRequested()) return false;
    if (const int sig = stopSignal(); sig != 0) {
        LOG_INFO("stopped by signal %d after %lld frames", sig,
                 static_cast<long long>(loop_.frame));
        // As when the window closes: the game hears a last pause, then its progress is
        // saved on the way out.
        runtime_->onPause.emit();
        loop_.stoppedBy = sig;
        return false;
    }
    return true;
}

int App::finishLoop() {
    const int64_t frame = loop_.frame;
    for (const ScreenshotRequest& r : options_.screenshots) {
        if (r.frame >= frame) {
            LOG_ERROR("no screenshot of frame %lld for %s: the run ended after %lld frames",
                      static_cast<long long>(r.frame), r.path.c_str(),
                      static_cast<long long>(frame));
            failed_ = true;
        }
    }
    if (recorder_.isOpen()) {
        std::string error;
        if (!recorder_.finish(frame, error)) {
            LOG_ERROR("the recording is not written: %s", error.c_str());
            failed_ = true;
        }
    }
    return loop_.stoppedBy != 0 ? 128 + loop_.stoppedBy : 0;
}

bool App::writeDump() {
    if (options_.dumpPath.empty()) return true;
    std::string error;
    if (!writeWholeFile(options_.dumpPath, dumpRuntime(*runtime_).dump(2) + "\n", error)) {
        LOG_ERROR("the scene dump is not written: %s", error.c_str());
        return false;
    }
    return true;
}

}  // namespace engine

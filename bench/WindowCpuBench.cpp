// The window's CPU: the game in a real window on an X display (450 x 800, vsync, 60 frames a
// second), the home screen left alone and the automatic player in the campaign, against a
// raw-SDL anchor in the same run: a plain SDL program that draws the very frames the game
// drew, in a window of the same size on the same display.
//
// The game runs in this process as the program runs it (the same flags: a fresh save, a
// pinned clock, seed 1, no ads, --autoplay for play). After it has settled, the process's
// CPU time (every thread: Mesa's rasteriser threads too) is read over a stretch of seconds,
// and every frame drawn in that stretch is copied as it went to SDL (its clears and
// triangle batches); the copying's own CPU (measured on the game's thread) is taken off.
// Then the anchor opens its window and draws the copied frames in a loop, each in full
// (clear, then one SDL_RenderGeometryRaw a batch, with the same textures, vertices and
// blend modes), paced as the game is (vsync, and at most 60 frames a second), over the
// same stretch. A frame drawn partly into a texture (the afterimage trail's camera) is not
// copied: the anchor draws the frame before it again in its place (`uncopied_pct`).
//
// The display: $DISPLAY when set, else a virtual one (Xvfb) started for the run. Without
// either the benchmark is skipped. LP_NUM_THREADS is 1 unless the environment sets it (the
// game's window asks for that), the same for the game and the anchor.
// ARCHER_WINDOW_SECONDS sets the stretch (10 s by default), after 8 s of settling.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchCheck.h"
#include "bot/ProgramRun.h"
#include "content/Game.h"
#include "engine/App.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "tests/ScopedEnv.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Past the start-up (and in play past the walk to the first duel).
constexpr double kSettleSeconds = 8;
constexpr double kAnchorSettleSeconds = 1;
// Frames copied at most (the anchor loops over them): 20 s at 60 a second.
constexpr size_t kMaxCopied = 1200;

double stretchSeconds() {
    if (const char* s = std::getenv("ARCHER_WINDOW_SECONDS")) {
        const double v = std::atof(s);
        if (v >= 1) return v;
    }
    return 10;
}

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double processCpu() {
    return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}
double threadCpu() {
    return cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}
double since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// $DISPLAY, or a virtual display started here (Xvfb picks a free number and says which when
// it is ready) and stopped with this object.
class XDisplay {
  public:
    XDisplay() {
        if (const char* d = std::getenv("DISPLAY"); d && *d) {
            name_ = d;
            return;
        }
        int fds[2];
        if (::pipe(fds) != 0) {
            error_ = "no pipe for Xvfb";
            return;
        }
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                              "1280x1024x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawnp(&xvfb_, "Xvfb", &actions, nullptr,
                                    const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
            ::close(fds[0]);
            xvfb_ = -1;
            error_ = "no X display: DISPLAY is not set and Xvfb cannot be started (" +
                     std::string(std::strerror(rc)) + "; scripts/setup.sh installs it)";
            return;
        }
        // The display's number and a newline, once it takes connections.
        std::string number;
        const auto start = Clock::now();
        while (since(start) < 10) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0) continue;
            char c = 0;
            if (::read(fds[0], &c, 1) != 1) break;
            if (c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty()) {
            error_ = "no X display: DISPLAY is not set and Xvfb did not start";
            return;
        }
        name_ = ":" + number;
    }
    ~XDisplay() {
        if (xvfb_ > 0) {
            ::kill(xvfb_, SIGTERM);
            ::waitpid(xvfb_, nullptr, 0);
        }
    }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    [[nodiscard]] bool ok() const { return !name_.empty(); }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] bool ownServer() const { return xvfb_ > 0; }

  private:
    pid_t xvfb_ = -1;
    std::string name_;
    std::string error_;
};

// A texture the game drew with, as the anchor makes it.
struct TexturePixels {
    int width = 0, height = 0;
    std::vector<uint32_t> rgba;
};

// What a stretch of the game (or the anchor) measured.
struct Stretch {
    double seconds = 0;
    double cpu = 0;        // process CPU seconds, the copying's own taken off
    int64_t frames = 0;    // turns of the loop
    int64_t shown = 0;     // pictures presented
    int64_t uncopied = 0;  // frames not copied (drawn partly into a texture)
    int triangles = 0;     // of the last copied frame
    int failedDraws = 0;   // the anchor's batches not drawn
    std::string renderer;
    std::string error;
};

// The game's frames of one stretch and the textures they use.
struct Frames {
    std::vector<engine::Graphics::FrameCopy> frames;
    std::unordered_map<const engine::Texture*, TexturePixels> textures;
};

// Runs the game in a window as the program does, with `screenArgs` after the common flags,
// and measures the stretch after the settling; fills `out` with its frames.
Stretch runGame(const std::vector<std::string>& screenArgs, double seconds, Frames& out) {
    Stretch s;
    const std::filesystem::path save = std::filesystem::temp_directory_path() /
                                       ("archer-window-bench-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(Clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(save);
    std::vector<std::string> args = {
        "archer-duel", "--save-dir", save.string(), "--clock", "2027-01-06T10:00:00",
        "--seed",      "1",          "--ads",       "none"};
    args.insert(args.end(), screenArgs.begin(), screenArgs.end());
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());

    // The run notes SIGINT and SIGTERM to stop between frames (engine::settleProcess); they
    // are put back as they were after it.
    struct sigaction before[2] = {};
    ::sigaction(SIGINT, nullptr, &before[0]);
    ::sigaction(SIGTERM, nullptr, &before[1]);
    game::freshStart();
    {
        // The program as players run it; its frames are hooked once it is set up.
        const auto started = Clock::now();
        Clock::time_point from;
        double cpu0 = 0, copying = 0;
        int64_t frame0 = -1;
        bool done = false;
        engine::Graphics::FrameCopy copy;
        const std::function<void(engine::App&)> hook = [&](engine::App& app) {
            app.beforeFrame = [&](int64_t frame) {
                if (done) return;
                engine::Runtime& rt = app.runtime();
                auto& gfx = rt.system<engine::Graphics>();
                if (frame0 < 0) {
                    if (since(started) < kSettleSeconds) return;
                    frame0 = frame;
                    from = Clock::now();
                    cpu0 = processCpu();
                    s.renderer = gfx.rendererName();
                    return;
                }
                // The frame before this one.
                if (!gfx.pictureKept()) ++s.shown;
                const double t0 = threadCpu();
                if (gfx.copyLastFrame(copy)) {
                    s.triangles = 0;
                    for (const auto& d : copy.draws) s.triangles += static_cast<int>(d.count / 3);
                    if (out.frames.size() < kMaxCopied) out.frames.push_back(copy);
                } else {
                    ++s.uncopied;
                    if (!out.frames.empty() && out.frames.size() < kMaxCopied) {
                        out.frames.push_back(out.frames.back());
                    }
                }
                copying += threadCpu() - t0;
                if (since(from) < seconds) return;
                s.cpu = processCpu() - cpu0 - copying;
                s.seconds = since(from);
                s.frames = frame - frame0;
                done = true;
                // The textures the frames drew with, outside the stretch.
                for (const auto& f : out.frames) {
                    for (const auto& d : f.draws) {
                        if (!d.texture || out.textures.count(d.texture)) continue;
                        engine::Texture& t = *d.texture;
                        TexturePixels& p = out.textures[d.texture];
                        p.width = t.width();
                        p.height = t.height();
                        p.rgba = gfx.pixelsOf(t);
                        // A render texture: its size, transparent (drawing it costs the same).
                        if (p.rgba.empty()) {
                            p.rgba.assign(static_cast<size_t>(p.width) * p.height, 0);
                        }
                    }
                }
                rt.quit();
            };
        };
        const int exit = bot::runProgram(static_cast<int>(argv.size()), argv.data(), &hook);
        if (!done) {
            s.error =
                "the game stopped before the stretch ended (exit " + std::to_string(exit) + ")";
        }
    }
    game::freshStart();
    ::sigaction(SIGINT, &before[0], nullptr);
    ::sigaction(SIGTERM, &before[1], nullptr);
    // One that came during the run ends the benchmarks now, as it would have before.
    if (const int sig = engine::stopSignal(); sig != 0) ::raise(sig);
    std::error_code ignored;
    std::filesystem::remove_all(save, ignored);
    return s;
}

// A plain SDL program drawing `frames` in a loop in a window of the game's size.
Stretch runAnchor(const Frames& frames, int logicalW, int logicalH, double seconds) {
    Stretch s;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        s.error = std::string("cannot start SDL video: ") + SDL_GetError();
        return s;
    }
    // As the game's window draws its textures.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window = SDL_CreateWindow("anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          450, 800, SDL_WINDOW_SHOWN);
    SDL_Renderer* r = window ? SDL_CreateRenderer(
                                   window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                             : nullptr;
    // No GPU driver at all: SDL's software renderer, as the game's window falls back to.
    if (window && !r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        s.error = std::string("cannot open the anchor's window: ") + SDL_GetError();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return s;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    s.renderer = info.name ? info.name : "";
    SDL_RenderSetLogicalSize(r, logicalW, logicalH);
    std::unordered_map<const engine::Texture*, SDL_Texture*> textures;
    for (const auto& [key, p] : frames.textures) {
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           p.width, p.height);
        if (!t) {
            s.error = std::string("cannot make a texture for the anchor: ") + SDL_GetError();
            break;
        }
        SDL_UpdateTexture(t, nullptr, p.rgba.data(), p.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        textures[key] = t;
    }

    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto started = Clock::now();
    Clock::time_point from;
    double cpu0 = 0;
    bool measuring = false;
    for (size_t k = 0;; ++k) {
        const uint64_t t0 = SDL_GetPerformanceCounter();
        if (!measuring && since(started) >= kAnchorSettleSeconds) {
            measuring = true;
            from = Clock::now();
            cpu0 = processCpu();
        }
        if (!s.error.empty() || (measuring && since(from) >= seconds)) break;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        const engine::Graphics::FrameCopy& f = frames.frames[k % frames.frames.size()];
        const int triangles = f.drawWith(
            r,
            [&textures](engine::Texture& t) {
                const auto found = textures.find(&t);
                return found == textures.end() ? nullptr : found->second;
            },
            s.failedDraws);
        SDL_RenderPresent(r);
        if (measuring) {
            ++s.frames;
            ++s.shown;
            s.triangles = triangles;
        }
        // At most 60 frames a second, as the game's loop.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - t0) / freq;
        if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000.0));
    }
    if (measuring) {
        s.cpu = processCpu() - cpu0;
        s.seconds = since(from);
    }
    for (auto& [key, t] : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return s;
}

void runWindowCpu(benchmark::State& state, const std::vector<std::string>& screenArgs) {
    XDisplay display;
    if (!display.ok()) {
        state.SkipWithError(display.error().c_str());
        return;
    }
    const testsupport::ScopedEnv displayEnv("DISPLAY", display.name());
    const testsupport::ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    const testsupport::ScopedEnv videoDriver("SDL_VIDEODRIVER", "x11");
    // What the game's window asks for unless the environment says otherwise; set here so
    // the anchor draws under the same.
    const char* lp = std::getenv("LP_NUM_THREADS");
    const testsupport::ScopedEnv lpThreads("LP_NUM_THREADS", lp ? lp : "1");
    // A display that does not take a window skips the benchmark, as no display does.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(
            ("cannot use the X display " + display.name() + ": " + SDL_GetError()).c_str());
        return;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Video left started on another driver (an offscreen renderer not released) would put
    // the windows there.
    if (!bench::expectWork(state, driver == "x11", "SDL video runs on " + driver + ", not X11",
                           0)) {
        return;
    }
    const double seconds = stretchSeconds();
    const bool wasQuiet = engine::logQuiet();
    engine::setLogQuiet(true);
    Frames frames;
    Stretch game, anchor;
    for (auto _ : state) {
        frames = {};
        game = runGame(screenArgs, seconds, frames);
        if (game.error.empty() && !frames.frames.empty()) {
            anchor = runAnchor(frames, 720, 1280, seconds);
        }
        state.SetIterationTime(game.seconds + anchor.seconds);
    }
    engine::setLogQuiet(wasQuiet);
    if (!game.error.empty()) {
        bench::expectWork(state, false, game.error, 0);
        return;
    }
    if (!bench::expectWork(state, !frames.frames.empty() && game.triangles > 0,
                           "the game drew no frame that could be copied",
                           static_cast<double>(frames.frames.size()))) {
        return;
    }
    if (!anchor.error.empty()) {
        bench::expectWork(state, false, anchor.error, 0);
        return;
    }
    if (!bench::expectWork(state, anchor.frames > 0 && anchor.triangles > 0,
                           "the anchor drew nothing", static_cast<double>(anchor.frames)) ||
        !bench::expectWork(state, anchor.failedDraws == 0, "the anchor left batches undrawn",
                           static_cast<double>(anchor.failedDraws))) {
        return;
    }
    const double gamePct = 100 * game.cpu / game.seconds;
    const double anchorPct = 100 * anchor.cpu / anchor.seconds;
    state.counters["game_cpu_pct"] = gamePct;
    state.counters["anchor_cpu_pct"] = anchorPct;
    state.counters["ratio"] = gamePct / anchorPct;
    state.counters["game_fps"] = static_cast<double>(game.frames) / game.seconds;
    state.counters["game_shown_fps"] = static_cast<double>(game.shown) / game.seconds;
    state.counters["anchor_fps"] = static_cast<double>(anchor.frames) / anchor.seconds;
    state.counters["uncopied_pct"] = 100 * static_cast<double>(game.uncopied) /
                                     static_cast<double>(std::max<int64_t>(game.frames, 1));
    state.counters["triangles"] = game.triangles;
    state.SetLabel(game.renderer +
                   (anchor.renderer == game.renderer ? "" : ", anchor " + anchor.renderer) +
                   " on " + (display.ownServer() ? "Xvfb " : "") + display.name() +
                   ", LP_NUM_THREADS=" + std::getenv("LP_NUM_THREADS") + ", " +
                   std::to_string(static_cast<int>(seconds)) + " s");
}

void BM_WindowCpu_Home(benchmark::State& state) {
    runWindowCpu(state, {});
}
BENCHMARK(BM_WindowCpu_Home)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_WindowCpu_Play(benchmark::State& state) {
    runWindowCpu(state, {"--autoplay"});
}
BENCHMARK(BM_WindowCpu_Play)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

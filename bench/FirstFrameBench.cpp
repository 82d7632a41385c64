// The first picture's own work, each beside its anchor in the same run (scripts/first-frame.sh
// measures whole runs; docs/first-frame.md has the figures):
//   BM_PaintPictures/threads:1   the pictures the play scene waits for (about 240), painted
//                                one after another, as they were before
//   BM_PaintPictures/threads:4   the same pictures painted together, as the first frame drawn
//                                paints them now
//   BM_SavePng                   a 720 x 1280 frame of the game (the play scene) as a PNG file
//   BM_SavePngSdlImage           the same frame through SDL_image (libpng at its default
//                                level), what screenshots used before
// Each checks that it did the work it names.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "BenchCheck.h"
#include "content/Game.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Screenshot.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The game from its home screen into the first duel (a tap on the home screen), drawing
// nothing: the play scene's pictures are made and wait to be painted.
struct PlayScene {
    std::unique_ptr<engine::Runtime> rt;
    explicit PlayScene(int frames) {
        engine::setLogQuiet(true);
        game::freshStart();
        rt = std::make_unique<engine::Runtime>(game::runtimeConfig());
        game::registerScenes(*rt);
        rt->loadSceneNow("GamePlay");
        for (int f = 0; f < frames; ++f) {
            if (f == 30) rt->queuePointer({engine::PointerPhase::Down, 0, {360, 500}});
            if (f == 32) rt->queuePointer({engine::PointerPhase::Up, 0, {360, 500}});
            rt->frame(kStep);
        }
    }
    ~PlayScene() {
        rt.reset();
        game::freshStart();
    }
    [[nodiscard]] engine::Graphics& gfx() const { return rt->system<engine::Graphics>(); }
};

void BM_PaintPictures(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<PlayScene>(300);
        engine::Graphics& g = scene->gfx();
        state.ResumeTiming();
        g.paintWaiting(threads);
        state.PauseTiming();
        bool all = true;
        for (const char* name :
             {"world/ramp/ground", "bow_01", "shield_bubble", "ui/menu/wheeldisc"}) {
            const engine::Texture* t = g.texture(name);
            all = all && t && t->isPainted();
        }
        if (!bench::expectWork(state, all, "the play scene's pictures were not all painted", 0)) {
            break;
        }
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PaintPictures)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(4)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A frame of the play scene as the screen holds it, read back once.
const engine::PixelImage& playFrame() {
    static const engine::PixelImage image = [] {
        PlayScene scene(400);
        scene.rt->drawNextFrame();
        scene.rt->frame(kStep);
        engine::PixelImage img;
        if (!engine::captureScreen(scene.gfx(), img)) img = {};
        return img;
    }();
    return image;
}

struct ScratchFile {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("archer-bench-frame-" + std::to_string(::getpid()) + ".png"))
                           .string();
    ~ScratchFile() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

void BM_SavePng(benchmark::State& state) {
    const engine::PixelImage& img = playFrame();
    ScratchFile file;
    for (auto _ : state) {
        std::string error;
        if (!bench::expectWork(state, engine::savePng(img, file.path, error),
                               "no PNG written: " + error, 0)) {
            break;
        }
    }
    std::error_code ec;
    state.counters["png_kB"] = static_cast<double>(std::filesystem::file_size(file.path, ec)) / 1e3;
}
BENCHMARK(BM_SavePng)->Unit(benchmark::kMillisecond);

void BM_SavePngSdlImage(benchmark::State& state) {
    const engine::PixelImage& img = playFrame();
    ScratchFile file;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(img.rgba.data()), img.width,
                                           img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!bench::expectWork(state, s != nullptr, "no frame to save", 0)) return;
    for (auto _ : state) {
        if (!bench::expectWork(state, IMG_SavePNG(s, file.path.c_str()) == 0, "no PNG written",
                               0)) {
            break;
        }
    }
    SDL_FreeSurface(s);
    std::error_code ec;
    state.counters["png_kB"] = static_cast<double>(std::filesystem::file_size(file.path, ec)) / 1e3;
}
BENCHMARK(BM_SavePngSdlImage)->Unit(benchmark::kMillisecond);

}  // namespace

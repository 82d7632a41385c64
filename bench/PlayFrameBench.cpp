// A headless frame of the play scene at 720 x 1280, a few seconds into the first duel:
// without drawing (what every headless frame nobody looks at costs), and drawn, with the
// OpenGL renderer and with the software one. A drawn frame ends with a one-pixel read-back
// so the GPU's work is inside the timing. Reports p50 and p99 of single frames and the
// heap allocations per steady frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BenchCheck.h"
#include "content/Game.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "player/ArcherMan.h"
#include "ui/CanvasScript.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

enum class Drawing { None, OpenGL, Software };

struct PlayRun {
    std::unique_ptr<engine::Runtime> rt;

    explicit PlayRun(Drawing drawing) {
        engine::setLogQuiet(true);
        game::freshStart();
        rt = std::make_unique<engine::Runtime>(game::runtimeConfig());
        auto& gfx = rt->system<engine::Graphics>();
        gfx.setOffscreenRenderer(drawing == Drawing::Software ? engine::OffscreenRenderer::Software
                                                              : engine::OffscreenRenderer::OpenGL);
        game::registerScenes(*rt);
        rt->loadSceneNow("GamePlay");
        // The home screen, a tap, the walk to the first duel and a few seconds of it.
        for (int f = 0; f < 420; ++f) {
            if (f == 30) rt->queuePointer({engine::PointerPhase::Down, 0, {360, 500}});
            if (f == 32) rt->queuePointer({engine::PointerPhase::Up, 0, {360, 500}});
            if (drawing != Drawing::None && f % 60 == 0) rt->drawNextFrame();  // warm caches
            rt->frame(kStep);
        }
    }
    ~PlayRun() {
        rt.reset();
        game::freshStart();
    }
};

void report(benchmark::State& state, std::vector<double>& ms, int64_t allocs) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) {
        return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(ms.size());
}

void runFrames(benchmark::State& state, Drawing drawing) {
    PlayRun run(drawing);
    engine::Runtime& rt = *run.rt;
    engine::Graphics& gfx = rt.system<engine::Graphics>();
    std::vector<double> ms;
    ms.reserve(100000);
    uint32_t pixel = 0;
    const SDL_Rect corner{0, 0, 1, 1};
    const int64_t before = bench::allocationCount().load();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (drawing != Drawing::None) rt.drawNextFrame();
        rt.frame(kStep);
        if (drawing != Drawing::None) {
            // A one-pixel read-back waits for the frame to be finished.
            SDL_RenderReadPixels(gfx.renderer(), &corner, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        }
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    const int64_t allocs = bench::allocationCount().load() - before;
    report(state, ms, allocs);
    if (drawing != Drawing::None) {
        state.counters["triangles"] = gfx.lastTriangleCount();
        bench::expectWork(state, gfx.lastTriangleCount() > 100, "the play frame drew nothing",
                          gfx.lastTriangleCount());
    }
    state.SetLabel(drawing == Drawing::None ? "no drawing" : gfx.rendererName());
}

void BM_PlayFrame_NoDrawing(benchmark::State& state) {
    runFrames(state, Drawing::None);
}
BENCHMARK(BM_PlayFrame_NoDrawing)->Unit(benchmark::kMillisecond)->Iterations(2000);

void BM_PlayFrame_DrawnOpenGL(benchmark::State& state) {
    runFrames(state, Drawing::OpenGL);
}
BENCHMARK(BM_PlayFrame_DrawnOpenGL)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_PlayFrame_DrawnSoftware(benchmark::State& state) {
    runFrames(state, Drawing::Software);
}
BENCHMARK(BM_PlayFrame_DrawnSoftware)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

// The frame overhead of the engine core: 2,000 objects with one idle component each,
// stepped at 60 frames a second (so a physics step runs on most frames). Reports the
// cost per object and the heap allocations per steady-state frame (the goal is zero).

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace {

struct Idle : engine::Component {
    void onUpdate() override {}
    void onPhysicsStep() override {}
};

void BM_FrameOfIdleObjects(benchmark::State& state) {
    engine::setLogQuiet(true);
    const auto count = static_cast<int>(state.range(0));
    engine::Runtime rt;
    for (int i = 0; i < count; ++i) {
        engine::GameObject& o = rt.activeScene().createObject("o");
        o.setLocalPosition({static_cast<float>(i % 50), static_cast<float>(i / 50), 0});
        o.addComponent<Idle>();
    }
    for (int i = 0; i < 10; ++i) rt.frame(1.0f / 60.0f);  // past the first-frame hooks

    int64_t frames = 0;
    const int64_t before = bench::allocationCount().load();
    for (auto _ : state) {
        rt.frame(1.0f / 60.0f);
        ++frames;
    }
    const int64_t allocs = bench::allocationCount().load() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(frames),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfIdleObjects)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

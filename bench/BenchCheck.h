#pragma once
// A benchmark checks that it did the work it names (triangles drawn, bodies stepped): a
// figure measured over nothing is worse than none. A check that fails marks the benchmark
// as failed and makes archer_bench exit with 1 (bench/Main.cpp), so `make bench-check`
// (a short run in CI) catches a benchmark that stopped measuring.

#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

namespace bench {

inline std::atomic<int>& failedChecks() {
    static std::atomic<int> n{0};
    return n;
}

// Whether `done` holds; when not, the benchmark fails with `what` and a figure beside it.
inline bool expectWork(benchmark::State& state, bool done, const std::string& what, double figure) {
    if (done) return true;
    ++failedChecks();
    state.SkipWithError((what + " (got " + std::to_string(figure) + ")").c_str());
    return false;
}

}  // namespace bench

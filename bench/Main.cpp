// archer_bench: Google Benchmark's own command line, and exit code 1 when a benchmark's
// check of its own work failed (bench/BenchCheck.h).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "BenchCheck.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (const int failed = bench::failedChecks().load(); failed > 0) {
        std::fprintf(stderr, "archer_bench: %d benchmark(s) did not do the work they name\n",
                     failed);
        return 1;
    }
    return 0;
}

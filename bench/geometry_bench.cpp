/*
 * Times a whole pass of compute_case over ALL_CASES for one fixed input, so the reported time
 * covers the set and not a single case.
 */
#include <benchmark/benchmark.h>

#include "geometry/geometry.h"

namespace {

// The four cases of one calculation, all of them solvable.
void bm_compute_all_cases(benchmark::State& state) {
    kontur::ContourInput input;
    input.x1 = 0;
    input.y1 = 0;
    input.r1 = 2;
    input.x2 = 10;
    input.y2 = 0;
    input.r2 = 2;
    input.r3 = 8;
    // Built outside the loop, so its construction is not timed.
    kontur::CaseResults results;
    for (auto _ : state) {
        for (kontur::TangencyCase which : kontur::ALL_CASES) {
            benchmark::DoNotOptimize(kontur::compute_case(which, input, results));
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(bm_compute_all_cases);

}  // namespace

// What a case's closed profile costs against the contours of the same case:
// both solutions' contours of the example's first case, the profile made of
// them, the profile with its own contours as kontur-calc makes it, and the
// tool's path outside the profile (offset, lead arcs and the check that it
// keeps clear of the line). At the
// end the medians are printed as multiples of the contours' median.
//
//     cmake --build build --target profile_bench && (cd build && ./profile_bench)
#include <benchmark/benchmark.h>

#include "bench_setup.h"
#include "contour/profile.h"
#include "contour/tool_path.h"

namespace {

using namespace kontur;

constexpr int REPETITIONS = 15;
constexpr int CASE_INDEX = 0;
const char* const CONTOURS = "bm_case_contours";

struct CaseContours {
    SolutionContour first, second;
};

CaseContours contours_of(const ContourInput& input) {
    CaseContours c;
    fill_solution_contour(c.first, input, CASE_INDEX, 1, 0, view_point_names(0));
    fill_solution_contour(c.second, input, CASE_INDEX, 2, 0, view_point_names(0));
    return c;
}

void bm_case_contours(benchmark::State& bench) {
    const ContourInput input = bench::four_case_input();
    for (auto _ : bench) {
        const CaseContours c = contours_of(input);
        benchmark::DoNotOptimize(c);
    }
}

void bm_profile_of_contours(benchmark::State& bench) {
    const ContourInput input = bench::four_case_input();
    const CaseContours c = contours_of(input);
    for (auto _ : bench) {
        const CaseProfile profile = case_profile(input, c.first, c.second, 0);
        benchmark::DoNotOptimize(profile);
    }
    if (!case_profile(input, c.first, c.second, 0).exists())
        bench.SkipWithError("the example's first case has lost its profile");
}

void bm_profile_with_contours(benchmark::State& bench) {
    const ContourInput input = bench::four_case_input();
    for (auto _ : bench) {
        const CaseProfile profile = case_profile(input, CASE_INDEX, 0);
        benchmark::DoNotOptimize(profile);
    }
}

void bm_profile_tool_path(benchmark::State& bench) {
    const ContourInput input = bench::four_case_input();
    const CaseContours c = contours_of(input);
    const CaseProfile profile = case_profile(input, c.first, c.second, 0);
    // Outside a counter-clockwise profile, climbing: clockwise round the part.
    const ToolPathRequest outside{0.5, false, true, 0.5, true};
    for (auto _ : bench) {
        const ToolPath path = tool_path(profile.arcs(), outside);
        benchmark::DoNotOptimize(path);
    }
    if (tool_path(profile.arcs(), outside).count == 0)
        bench.SkipWithError("the example's first profile has no tool path");
}

}  // namespace

// Its own main (instead of benchmark_main's) for the ratios at the end.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (auto* b :
         {benchmark::RegisterBenchmark(CONTOURS, bm_case_contours),
          benchmark::RegisterBenchmark("bm_profile_of_contours", bm_profile_of_contours),
          benchmark::RegisterBenchmark("bm_profile_with_contours", bm_profile_with_contours),
          benchmark::RegisterBenchmark("bm_profile_tool_path", bm_profile_tool_path)})
        bench::repeated(b, REPETITIONS);
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios(CONTOURS, "the case's two contours' median");
    benchmark::Shutdown();
    return 0;
}

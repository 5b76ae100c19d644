// What the drawings for CAD and CAM cost against one page draw, in one run:
// the exact contours of all eight solutions of the four-case example, the
// tool's paths beside all of them (offset, lead arcs and the check that no
// path cuts into its line), and the DXF file of all of them. At the end the medians are printed as
// multiples of the page draw's median.
//
//     cmake --build build --target contour_bench && (cd build && ./contour_bench)
#include <benchmark/benchmark.h>

#include "bench_setup.h"
#include "contour/tool_path.h"
#include "export/contours.h"
#include "export/dxf_drawing.h"

namespace {

using namespace kontur;

constexpr int REPETITIONS = 15;
const char* const PAGE = "bm_first_page";

Calculation four_cases() {
    return calculate(bench::four_case_input(), 0);
}

void bm_all_contours(benchmark::State& bench) {
    const Calculation calculation = four_cases();
    for (auto _ : bench) {
        const ContourSet contours = calculation_contours(calculation);
        benchmark::DoNotOptimize(contours);
    }
    if (calculation_contours(calculation).count != MAX_CONTOURS)
        bench.SkipWithError("the example has lost solutions");
}

void bm_tool_paths_of_all(benchmark::State& bench) {
    const Calculation calculation = four_cases();
    const ContourSet contours = calculation_contours(calculation);
    const ToolPathRequest request{0.5, true, false, 0.5, true};
    for (auto _ : bench)
        for (const SolutionContour& contour : contours) {
            const ToolPath path = tool_path(contour.arcs(), request);
            benchmark::DoNotOptimize(path);
        }
    for (const SolutionContour& contour : contours)
        if (tool_path(contour.arcs(), request).count == 0)
            bench.SkipWithError("a tool path of the example is refused");
}

void bm_dxf_of_all(benchmark::State& bench) {
    const Calculation calculation = four_cases();
    const ContourSet contours = calculation_contours(calculation);
    for (auto _ : bench) {
        const std::string dxf = dxf_drawing(calculation.input, contours);
        benchmark::DoNotOptimize(dxf.data());
    }
}

}  // namespace

// Its own main (instead of benchmark_main's) for the ratios at the end.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (auto* b : {benchmark::RegisterBenchmark(PAGE, bench::bm_first_page),
                    benchmark::RegisterBenchmark("bm_all_contours", bm_all_contours),
                    benchmark::RegisterBenchmark("bm_tool_paths_of_all", bm_tool_paths_of_all),
                    benchmark::RegisterBenchmark("bm_dxf_of_all", bm_dxf_of_all)})
        bench::repeated(b, REPETITIONS);
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios(PAGE, "the page draw's median");
    benchmark::Shutdown();
    return 0;
}

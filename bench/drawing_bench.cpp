#include <benchmark/benchmark.h>

#include <sstream>

#include "app/program_state.h"
#include "bench_setup.h"
#include "calculation/calculation.h"
#include "calculation/detail/calculation.h"
#include "drawing/case_views.h"
#include "geometry/geometry.h"
#include "platform/script/script_device.h"

namespace {

using namespace kontur;

// M1 (0, 0) R1 2, M2 (10, 0) R2 2, R3 8 with the starting sectors and colours,
// the page's view windows and margin.
struct Calculation {
    ContourInput input;
    DisplaySettings display;
    CaseResults results;
    GlyphFont font;

    Calculation() {
        input = bench::four_case_input();
        load_sector_degrees(input, display);
        prepare_display_settings(display);
        for (TangencyCase c : ALL_CASES)
            compute_case(c, input, results);
        load_glyph_font(font, GLYPH_FILE_NAME);  // the benchmarks run in the build folder
    }
};

// Each round starts from a clear screen (not timed), since labels avoid
// whatever is already drawn.
void run_case_views(benchmark::State& state, ZoomState zoom, float zoom_solution) {
    Calculation calc;
    calc.display.zoom_solution = zoom_solution;
    std::ostringstream events;
    ScriptDevice device({}, "", events);
    Screen screen(device);
    for (auto _ : state) {
        state.PauseTiming();
        screen.clear_screen();
        state.ResumeTiming();
        draw_case_views(screen, calc.font, calc.results.case_solutions[0][0],
                        calc.results.case_solutions[0][1], TangencyCase::Opposite, zoom, 0,
                        calc.input, calc.display);
        benchmark::DoNotOptimize(screen.pixels());
    }
}

// One case into views 1 and 2: caption, two solutions with labels, two frames.
void bm_case_into_view_pair(benchmark::State& state) {
    run_case_views(state, ZoomState::None, 0);
}
BENCHMARK(bm_case_into_view_pair);

// Solution 2 alone in the enlarged window.
void bm_enlarged_solution(benchmark::State& state) {
    run_case_views(state, ZoomState::Shown, 2);
}
BENCHMARK(bm_enlarged_solution);

}  // namespace

#include <benchmark/benchmark.h>

#include "app/pages.h"
#include "app/program.h"

namespace {

// A device that shows nothing and never has a key.
class SilentDevice : public kontur::Device {
  public:
    void present(const kontur::Frame&) override {}
    std::string poll_key() override { return ""; }
    void flush_keyboard() override {}
    void beep(double, double) override {}
};

// The four-case calculation M1 (0, 0) R1 2, M2 (10, 0) R2 2, R3 8.
bool prepare(benchmark::State& bench, kontur::ProgramState& state) {
    try {
        kontur::load_glyph_font(state.font, kontur::GLYPH_FILE_NAME);
    } catch (const kontur::FontLoadError& error) {
        bench.SkipWithError(error.what());
        return false;
    }
    state.input = {0, 0, 2, 10, 0, 2, 8, 60, 60, 15, 12, 14, 11};
    state.display.sector_rad_1 = 60;
    state.display.sector_rad_2 = 60;
    kontur::run_calculation(state);
    return true;
}

// The first page: clear, two cases in four views with their labels, the panel.
void bm_first_page(benchmark::State& bench) {
    SilentDevice device;
    kontur::Screen screen(device);
    kontur::ProgramState calculated;
    if (!prepare(bench, calculated))
        return;
    for (auto _ : bench) {
        kontur::ProgramState state = calculated;
        screen.fill_box(0, 0, 639, 479, 0);
        kontur::show_results(screen, state);
        benchmark::DoNotOptimize(screen.pixels());
    }
}
BENCHMARK(bm_first_page);

// Key 4 on the first page: clear, the enlarged solution 2 of the second case, the panel.
void bm_enlargement(benchmark::State& bench) {
    SilentDevice device;
    kontur::Screen screen(device);
    kontur::ProgramState page;
    if (!prepare(bench, page))
        return;
    kontur::show_results(screen, page);
    for (auto _ : bench) {
        kontur::ProgramState state = page;
        kontur::dispatch_command(screen, state, "4");
        benchmark::DoNotOptimize(screen.pixels());
    }
}
BENCHMARK(bm_enlargement);

}  // namespace

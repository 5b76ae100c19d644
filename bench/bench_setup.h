// What the benchmarks share: a device without keys or picture, and the
// four-case calculation every page benchmark draws.
#pragma once

#include <benchmark/benchmark.h>

#include "app/program.h"

namespace kontur::bench {

// Shows nothing; every poll finds the key given (none by default).
class SilentDevice : public DrawingOnlyDevice {
  public:
    explicit SilentDevice(std::string key = "") : key_(std::move(key)) {}
    std::string poll_key() override { return key_; }

  private:
    std::string key_;
};

// Loads the font from the build folder (the benchmarks run there) and sets
// the input M1 (0, 0) R1 2, M2 (10, 0) R2 2, R3 8 with the starting sectors and
// colours; false (and the benchmark skipped) when the font is missing.
inline bool load_font_and_input(benchmark::State& bench, ProgramState& state) {
    try {
        load_glyph_font(state.font, GLYPH_FILE_NAME);
    } catch (const FontLoadError& error) {
        bench.SkipWithError(error.what());
        return false;
    }
    ContourInput& in = state.input;  // its starting sectors and colours kept
    in.x1 = 0, in.y1 = 0, in.r1 = 2;
    in.x2 = 10, in.y2 = 0, in.r2 = 2;
    in.r3 = 8;
    return true;
}

// The sectors in degrees, as the data entry leaves them for the calculation.
inline void set_entered_sectors(ProgramState& state) {
    state.display.sector_rad_1 = state.input.sector_angle_1;
    state.display.sector_rad_2 = state.input.sector_angle_2;
}

// The calculation done: all four cases are solved.
inline bool prepare(benchmark::State& bench, ProgramState& state) {
    if (!load_font_and_input(bench, state))
        return false;
    set_entered_sectors(state);
    run_calculation(state);
    return true;
}

}  // namespace kontur::bench

// What the benchmarks share: a device without keys or picture, and the
// four-case calculation every page benchmark draws.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/pages.h"
#include "app/program.h"
#include "calculation/calculation.h"
#include "support/example_input.h"

namespace kontur::bench {

// Shows nothing; every poll finds the key given (none by default).
class SilentDevice : public DrawingOnlyDevice {
  public:
    explicit SilentDevice(std::string key = "") : key_(std::move(key)) {}
    std::string poll_key() override { return key_; }

  private:
    std::string key_;
};

using testing::four_case_input;

// Loads the font from the build folder (the benchmarks run there) and sets
// the four-case input; false (and the benchmark skipped) when the font is
// missing.
inline bool load_font_and_input(benchmark::State& bench, ProgramState& state) {
    try {
        load_glyph_font(state.font, GLYPH_FILE_NAME);
    } catch (const FontLoadError& error) {
        bench.SkipWithError(error.what());
        return false;
    }
    state.input = four_case_input();
    return true;
}

// The sectors in degrees, as the data entry leaves them for the calculation.
inline void set_entered_sectors(ProgramState& state) {
    load_sector_degrees(state.input, state.display);
}

// The calculation done: all four cases are solved.
inline bool prepare(benchmark::State& bench, ProgramState& state) {
    if (!load_font_and_input(bench, state))
        return false;
    set_entered_sectors(state);
    run_calculation(state);
    return true;
}

// The first page: clear, two cases in four views with their labels, the
// panel. The yardstick of the page benchmarks.
inline void bm_first_page(benchmark::State& bench) {
    SilentDevice device;
    Screen screen(device);
    ProgramState calculated;
    if (!prepare(bench, calculated))
        return;
    for (auto _ : bench) {
        ProgramState state = calculated;
        screen.fill_box(0, 0, 639, 479, 0);
        show_results(screen, state);
        benchmark::DoNotOptimize(screen.pixels());
    }
}

// A benchmark run in repetitions, reported as their min, median and max.
inline void repeated(benchmark::internal::Benchmark* b, int repetitions) {
    const auto min = [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    };
    const auto max = [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
    };
    b->Repetitions(repetitions)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", min)
        ->ComputeStatistics("max", max)
        ->Unit(benchmark::kMicrosecond);
}

// Passes everything on to the console and keeps the medians, for ratios
// between the benchmarks of one run.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> medians;

    // The median of name as a multiple of the yardstick's, on a line of its own.
    void print_ratio(const std::string& name, const std::string& yardstick) const {
        const auto found = medians.find(name), base = medians.find(yardstick);
        if (found == medians.end() || base == medians.end() || base->second <= 0)
            return;
        std::cout << "  " << name << ": " << found->second / base->second << " x " << yardstick
                  << "\n";
    }

    // Every other median (of the names that start with prefix) as a multiple
    // of the yardstick's, described by what.
    void print_ratios(const std::string& yardstick, const char* what,
                      std::string_view prefix = "") const {
        const auto found = medians.find(yardstick);
        if (found == medians.end() || found->second <= 0)
            return;
        std::cout << "\nMedians as multiples of " << what << " (" << found->second << " us):\n";
        for (const auto& [name, median] : medians)
            if (name != yardstick && name.starts_with(prefix))
                std::cout << "  " << name << ": " << median / found->second << " x\n";
    }
};

}  // namespace kontur::bench

// The window's conversion (the picture enlarged by whole multiples into 32-bit
// pixels) against the floor of any such conversion: a memcpy of as many output
// bytes. Each round times both on the same buffers, and the ratio is a counter,
// so that one run gives it whatever the machine's speed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "present/scaled_pixels.h"

namespace {

using namespace kontur;
using Clock = std::chrono::steady_clock;

// A picture of every attribute, as busy as a result page can be.
std::vector<std::uint8_t> busy_picture() {
    std::vector<std::uint8_t> pixels(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>((i * 7 + i / SCREEN_WIDTH) % 16);
    return pixels;
}

// range(0): the scale; range(1): the rows converted (480 the whole picture, 16
// one row of text cells).
void bm_scaled_conversion_against_memcpy(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    const std::vector<std::uint8_t> pixels = busy_picture();
    const Palette palette = vga_default_palette();
    const Frame frame{pixels.data(), &palette, true};
    const std::size_t pitch = 4 * static_cast<std::size_t>(SCREEN_WIDTH * scale);
    const std::size_t band_bytes = pitch * static_cast<std::size_t>(rows * scale);
    std::vector<std::uint8_t> out(pitch * SCREEN_HEIGHT * scale), copy(band_bytes);
    const RowBand band{(SCREEN_HEIGHT - rows) / 2, (SCREEN_HEIGHT - rows) / 2 + rows};
    std::uint8_t* band_out = out.data() + pitch * static_cast<std::size_t>(band.first * scale);
    double convert_seconds = 0, memcpy_seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        scaled_rows_to_colour_pixels(frame, PixelLayout::Argb8888, scale, {&band, 1}, out.data(),
                                     pitch);
        benchmark::ClobberMemory();
        const auto converted = Clock::now();
        std::memcpy(copy.data(), band_out, band_bytes);
        benchmark::ClobberMemory();
        const auto copied = Clock::now();
        convert_seconds += std::chrono::duration<double>(converted - start).count();
        memcpy_seconds += std::chrono::duration<double>(copied - converted).count();
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["convert_us"] = convert_seconds / rounds * 1e6;
    state.counters["memcpy_us"] = memcpy_seconds / rounds * 1e6;
    state.counters["ratio"] = convert_seconds / memcpy_seconds;
}
BENCHMARK(bm_scaled_conversion_against_memcpy)
    ->ArgNames({"scale", "rows"})
    ->Args({1, SCREEN_HEIGHT})
    ->Args({2, SCREEN_HEIGHT})
    ->Args({3, SCREEN_HEIGHT})
    ->Args({2, 16});

}  // namespace

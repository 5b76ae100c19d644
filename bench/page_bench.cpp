// The page draw, the enlargement, the indexed -> 32-bit frame conversion and,
// as the yardsticks of this machine at this moment, a memset of one 640 x 480
// frame and a memcpy of the converted 32-bit frame, all in one run. Each runs
// in repetitions; at the end the medians are printed as multiples of the
// memset's median, and the conversions' also as multiples of the memcpy's.
//
//     cmake --build build --target page_bench && (cd build && ./page_bench)
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "app/pages.h"
#include "bench_setup.h"
#include "present/detail/frame_pixels.h"
#include "present/frame_pixels.h"

namespace {

using namespace kontur;

constexpr int REPETITIONS = 15;
const char* const MEMSET = "bm_memset_frame";
const char* const MEMCPY = "bm_memcpy_frame";
const char* const CONVERSION_PREFIX = "bm_frame_to_";

// Key 4 on the first page: clear, the enlarged solution 2 of the second case, the panel.
void bm_enlargement(benchmark::State& bench) {
    bench::SilentDevice device;
    Screen screen(device);
    ProgramState page;
    if (!bench::prepare(bench, page))
        return;
    show_results(screen, page);
    for (auto _ : bench) {
        ProgramState state = page;
        dispatch_command(screen, state, "4");
        benchmark::DoNotOptimize(screen.pixels());
    }
}

// The first page as a window's streaming texture takes it, with the given kernel.
void convert_first_page(benchmark::State& bench, ConversionKernel kernel) {
    if (!kernel_available(kernel)) {
        bench.SkipWithError("this processor lacks the kernel");
        return;
    }
    bench::SilentDevice device;
    Screen screen(device);
    ProgramState state;
    if (!bench::prepare(bench, state))
        return;
    show_results(screen, state);
    std::vector<std::uint8_t> texture(4 * SCREEN_WIDTH * SCREEN_HEIGHT);
    for (auto _ : bench) {
        frame_to_colour_pixels_with(kernel, screen.frame(), PixelLayout::Argb8888, texture.data(),
                                    4 * SCREEN_WIDTH);
        benchmark::DoNotOptimize(texture.data());
        benchmark::ClobberMemory();
    }
}

// The fastest kernel, as the devices use it.
void bm_frame_to_argb(benchmark::State& bench) {
    convert_first_page(bench, best_kernel());
}

void bm_frame_to_argb_ssse3(benchmark::State& bench) {
    convert_first_page(bench, ConversionKernel::Ssse3);
}

// The portable kernel (the web build's without vector instructions).
void bm_frame_to_argb_plain(benchmark::State& bench) {
    convert_first_page(bench, ConversionKernel::Plain);
}

void bm_memset_frame(benchmark::State& bench) {
    std::vector<std::uint8_t> frame(SCREEN_WIDTH * SCREEN_HEIGHT);
    std::uint8_t value = 0;
    for (auto _ : bench) {
        std::memset(frame.data(), ++value & 0x0F, frame.size());
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}

// As many bytes as a conversion writes, copied.
void bm_memcpy_frame(benchmark::State& bench) {
    std::vector<std::uint8_t> from(4 * SCREEN_WIDTH * SCREEN_HEIGHT, 0x5A);
    std::vector<std::uint8_t> to(from.size());
    for (auto _ : bench) {
        ++from[0];
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void register_all() {
    for (auto* b : {benchmark::RegisterBenchmark("bm_first_page", bench::bm_first_page),
                    benchmark::RegisterBenchmark("bm_enlargement", bm_enlargement),
                    benchmark::RegisterBenchmark("bm_frame_to_argb", bm_frame_to_argb),
                    benchmark::RegisterBenchmark("bm_frame_to_argb_ssse3", bm_frame_to_argb_ssse3),
                    benchmark::RegisterBenchmark("bm_frame_to_argb_plain", bm_frame_to_argb_plain),
                    benchmark::RegisterBenchmark(MEMSET, bm_memset_frame),
                    benchmark::RegisterBenchmark(MEMCPY, bm_memcpy_frame)})
        bench::repeated(b, REPETITIONS);
}

}  // namespace

// Its own main (instead of benchmark_main's) for the ratios at the end.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    register_all();
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios(MEMSET, "the frame memset's median");
    reporter.print_ratios(MEMCPY, "the 32-bit frame memcpy's median", CONVERSION_PREFIX);
    benchmark::Shutdown();
    return 0;
}

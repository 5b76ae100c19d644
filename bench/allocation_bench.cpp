// Heap allocations per page draw, enlargement, title screen and calculation,
// reported as the counters "allocations" and "bytes" (per iteration).
//
//     cmake --build build --target allocation_bench && (cd build && ./allocation_bench)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "app/pages.h"
#include "bench_setup.h"
#include "title/title_screen.h"

namespace {

// Replacing the global operator new is the only way to see every allocation,
// so this program alone keeps its count in a file-wide variable.
struct AllocationCount {
    std::size_t allocations = 0;
    std::size_t bytes = 0;
};
AllocationCount counted;

}  // namespace

// GCC sees the malloc inside operator new and the free inside operator delete
// and calls them mismatched; for a replaced pair they are the matching ones.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    ++counted.allocations;
    counted.bytes += size;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace kontur;

// Runs one iteration's work, not counting what set_up allocates.
template <typename SetUp, typename Work>
void count_allocations(benchmark::State& bench, SetUp set_up, Work work) {
    AllocationCount total;
    for (auto _ : bench) {
        bench.PauseTiming();
        set_up();
        const AllocationCount before = counted;
        bench.ResumeTiming();
        work();
        total.allocations += counted.allocations - before.allocations;
        total.bytes += counted.bytes - before.bytes;
    }
    bench.counters["allocations"] = benchmark::Counter(static_cast<double>(total.allocations),
                                                       benchmark::Counter::kAvgIterations);
    bench.counters["bytes"] =
        benchmark::Counter(static_cast<double>(total.bytes), benchmark::Counter::kAvgIterations);
}

void bm_page_draw_allocations(benchmark::State& bench) {
    bench::SilentDevice device;
    Screen screen(device);
    ProgramState calculated, state;
    if (!bench::prepare(bench, calculated))
        return;
    count_allocations(
        bench, [&] { state = calculated; }, [&] { show_results(screen, state); });
}
BENCHMARK(bm_page_draw_allocations);

void bm_enlargement_allocations(benchmark::State& bench) {
    bench::SilentDevice device;
    Screen screen(device);
    ProgramState page, state;
    if (!bench::prepare(bench, page))
        return;
    show_results(screen, page);
    count_allocations(
        bench, [&] { state = page; }, [&] { dispatch_command(screen, state, "4"); });
}
BENCHMARK(bm_enlargement_allocations);

// The title screen up to the key that leaves it.
void bm_title_allocations(benchmark::State& bench) {
    bench::SilentDevice device("k");
    Screen screen(device);
    ProgramState state;
    if (!bench::load_font_and_input(bench, state))
        return;
    count_allocations(
        bench, [] {}, [&] { show_title_screen(screen, state.font); });
}
BENCHMARK(bm_title_allocations);

// The four cases computed from the entered values.
void bm_calculation_allocations(benchmark::State& bench) {
    ProgramState entered, state;
    if (!bench::load_font_and_input(bench, entered))
        return;
    bench::set_entered_sectors(entered);
    count_allocations(
        bench, [&] { state = entered; }, [&] { run_calculation(state); });
}
BENCHMARK(bm_calculation_allocations);

}  // namespace

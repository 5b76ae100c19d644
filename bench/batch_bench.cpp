// What a batch of a million lines costs against the calculations alone, in
// one run: the library's calculation of the same million inputs in a loop,
// then kontur-calc's batch of them as CSV and as JSON Lines, read from a file
// in memory and written to /dev/null. At the end the medians are printed as
// multiples of the calculations' median.
//
//     cmake --build build --target batch_bench && (cd build && ./batch_bench)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bench_setup.h"
#include "calculation/calculation.h"
#include "cli/batch.h"

namespace {

using namespace kontur;

constexpr int LINES = 1000000;
constexpr int REPETITIONS = 3;
const char* const ALONE = "bm_calculations_alone";

// The inputs of line i: varied, so that some lines have fewer solved cases.
ContourInput input_of(int i) {
    ContourInput input;
    input.x1 = static_cast<float>(i % 7);
    input.y1 = 0;
    input.r1 = 2;
    input.x2 = 10;
    input.y2 = static_cast<float>(i % 13);
    input.r2 = 2;
    input.r3 = static_cast<float>(4 + i % 5);
    return input;
}

std::string batch_text() {
    std::string text;
    for (int i = 0; i < LINES; ++i) {
        const ContourInput in = input_of(i);
        text += std::to_string(static_cast<int>(in.x1)) + ",0,2,10," +
                std::to_string(static_cast<int>(in.y2)) + ",2," +
                std::to_string(static_cast<int>(in.r3)) + "\n";
    }
    return text;
}

void bm_calculations_alone(benchmark::State& bench) {
    std::vector<ContourInput> inputs;
    for (int i = 0; i < LINES; ++i)
        inputs.push_back(input_of(i));
    for (auto _ : bench)
        for (const ContourInput& input : inputs) {
            const Calculation calculation = calculate(input, 0);
            benchmark::DoNotOptimize(calculation);
        }
}

void bm_batch(benchmark::State& bench, OutputFormat format) {
    // The input in a file of memory, read as kontur-calc reads a file.
    const int input = memfd_create("batch", 0);
    const std::string text = batch_text();
    if (input < 0 || write(input, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        bench.SkipWithError("no file in memory");
        return;
    }
    const int output = open("/dev/null", O_WRONLY | O_CLOEXEC);
    BatchSettings settings;
    settings.format = format;
    for (auto _ : bench) {
        lseek(input, 0, SEEK_SET);
        const BatchOutcome outcome = run_batch(input, output, STDERR_FILENO, settings);
        if (outcome.computed != LINES)
            bench.SkipWithError("lines were refused");
    }
    close(output);
    close(input);
}

}  // namespace

// Its own main (instead of benchmark_main's) for the ratios at the end.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (auto* b :
         {benchmark::RegisterBenchmark(ALONE, bm_calculations_alone),
          benchmark::RegisterBenchmark("bm_batch_csv", bm_batch, OutputFormat::Csv),
          benchmark::RegisterBenchmark("bm_batch_json_lines", bm_batch, OutputFormat::Json)}) {
        bench::repeated(b, REPETITIONS);
        b->Iterations(1);
    }
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios(ALONE, "the million calculations' median");
    benchmark::Shutdown();
    return 0;
}

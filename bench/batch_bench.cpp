// What a batch costs against its floors, in one run: the library's
// calculation of a million inputs in a loop, kontur-calc's batch of them as
// CSV, the JSON Lines of a tenth as many (each line holds the contours of
// every solution), each read from a file in memory and written to /dev/null,
// and beside each the floor of batch_floor.h, which writes the same bytes
// from the same text by hand. The floors' bytes are compared with the
// batch's first. At the end each median is printed as a multiple of its
// floor's, and the batches' also as multiples of the calculations alone.
//
//     cmake --build build --target batch_bench && (cd build && ./batch_bench)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "batch_floor.h"
#include "bench_setup.h"
#include "calculation/calculation.h"
#include "cli/batch.h"

namespace {

using namespace kontur;

constexpr int CSV_LINES = 1000000;
constexpr int JSON_LINES = 100000;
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

std::string batch_text(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        const ContourInput in = input_of(i);
        text += std::to_string(static_cast<int>(in.x1)) + ",0,2,10," +
                std::to_string(static_cast<int>(in.y2)) + ",2," +
                std::to_string(static_cast<int>(in.r3)) + "\n";
    }
    return text;
}

BatchSettings settings_of(OutputFormat format) {
    BatchSettings settings;
    settings.format = format;
    return settings;
}

// A file in memory holding text, or -1.
int memory_file(const std::string& text) {
    const int fd = memfd_create("batch", 0);
    if (fd >= 0 && write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        close(fd);
        return -1;
    }
    lseek(fd, 0, SEEK_SET);
    return fd;
}

std::string file_text(int fd) {
    std::string text(static_cast<std::size_t>(lseek(fd, 0, SEEK_END)), '\0');
    if (pread(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
        return {};
    return text;
}

// The batch's bytes and the floor's for the first lines of text, or a
// message where they differ.
std::string floor_difference(const std::string& text, OutputFormat format) {
    const std::string sample = text.substr(0, text.find('\n', 200000) + 1);
    const int input = memory_file(sample), by_batch = memory_file(""), by_floor = memory_file("");
    run_batch(input, by_batch, STDERR_FILENO, settings_of(format));
    bench::floor_batch(sample, by_floor, settings_of(format));
    const std::string batch = file_text(by_batch), floor = file_text(by_floor);
    for (const int fd : {input, by_batch, by_floor})
        close(fd);
    if (batch == floor)
        return {};
    const auto at = std::mismatch(batch.begin(), batch.end(), floor.begin(), floor.end());
    const auto offset = static_cast<std::size_t>(at.first - batch.begin());
    return "the floor writes other bytes than the batch from byte " + std::to_string(offset) +
           ": \"" + batch.substr(offset, 60) + "\" against \"" + floor.substr(offset, 60) + "\"";
}

void bm_calculations_alone(benchmark::State& bench) {
    std::vector<ContourInput> inputs;
    for (int i = 0; i < CSV_LINES; ++i)
        inputs.push_back(input_of(i));
    for (auto _ : bench)
        for (const ContourInput& input : inputs) {
            const Calculation calculation = calculate(input, 0);
            benchmark::DoNotOptimize(calculation);
        }
}

void bm_batch(benchmark::State& bench, OutputFormat format, int lines) {
    // The input in a file of memory, read as kontur-calc reads a file.
    const int input = memory_file(batch_text(lines));
    if (input < 0) {
        bench.SkipWithError("no file in memory");
        return;
    }
    const int output = open("/dev/null", O_WRONLY | O_CLOEXEC);
    for (auto _ : bench) {
        lseek(input, 0, SEEK_SET);
        const BatchOutcome outcome = run_batch(input, output, STDERR_FILENO, settings_of(format));
        if (outcome.computed != lines)
            bench.SkipWithError("lines were refused");
    }
    close(output);
    close(input);
}

void bm_floor(benchmark::State& bench, OutputFormat format, int lines) {
    const std::string text = batch_text(lines);
    if (const std::string difference = floor_difference(text, format); !difference.empty()) {
        bench.SkipWithError(difference.c_str());
        return;
    }
    const int output = open("/dev/null", O_WRONLY | O_CLOEXEC);
    for (auto _ : bench)
        bench::floor_batch(text, output, settings_of(format));
    close(output);
}

}  // namespace

// Its own main (instead of benchmark_main's) for the ratios at the end.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (auto* b :
         {benchmark::RegisterBenchmark(ALONE, bm_calculations_alone),
          benchmark::RegisterBenchmark("bm_batch_csv", bm_batch, OutputFormat::Csv, CSV_LINES),
          benchmark::RegisterBenchmark("bm_floor_csv", bm_floor, OutputFormat::Csv, CSV_LINES),
          benchmark::RegisterBenchmark("bm_batch_json_lines", bm_batch, OutputFormat::Json,
                                       JSON_LINES),
          benchmark::RegisterBenchmark("bm_floor_json_lines", bm_floor, OutputFormat::Json,
                                       JSON_LINES)}) {
        bench::repeated(b, REPETITIONS);
        b->Iterations(1);
    }
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::cout << "\nMedians as multiples of their floors':\n";
    reporter.print_ratio("bm_batch_csv", "bm_floor_csv");
    reporter.print_ratio("bm_batch_json_lines", "bm_floor_json_lines");
    reporter.print_ratio("bm_batch_csv", ALONE);
    benchmark::Shutdown();
    return 0;
}

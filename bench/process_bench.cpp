// What one kontur-calc run costs against /bin/true, a program that does
// nothing: each started and waited for, its output to /dev/null. At the end
// the median of the calculation's run is printed as a multiple of true's.
//
//     cmake --build build --target process_bench && (cd build && ./process_bench)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "bench_setup.h"

extern char** environ;

namespace {

constexpr int REPETITIONS = 5;
const char* const NOTHING = "bm_bin_true";

// Starts the program with its arguments and waits for it; false when it
// could not be started or did not end with 0.
bool run(std::vector<const char*> arguments) {
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = posix_spawn(&child, arguments[0], &actions, nullptr,
                                    const_cast<char* const*>(arguments.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return started == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void bm_runs(benchmark::State& bench, std::vector<const char*> arguments) {
    for (auto _ : bench)
        if (!run(arguments)) {
            bench.SkipWithError("the program failed");
            return;
        }
}

}  // namespace

// Its own main (instead of benchmark_main's) for the ratio at the end.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (auto* b :
         {benchmark::RegisterBenchmark(NOTHING, bm_runs, std::vector<const char*>{"/bin/true"}),
          benchmark::RegisterBenchmark(
              "bm_kontur_calc_text", bm_runs,
              std::vector<const char*>{KONTUR_CALC, "0", "0", "2", "10", "0", "2", "8"}),
          benchmark::RegisterBenchmark(
              "bm_kontur_calc_json", bm_runs,
              std::vector<const char*>{KONTUR_CALC, "--format", "json", "0", "0", "2", "10", "0",
                                       "2", "8"})}) {
        kontur::bench::repeated(b, REPETITIONS);
        b->Iterations(500)->UseRealTime();
    }
    kontur::bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios(NOTHING, "a run of /bin/true");
    benchmark::Shutdown();
    return 0;
}

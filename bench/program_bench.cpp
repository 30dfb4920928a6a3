// The whole program: start-up to the main menu and quit, and plot N at 1001
// points then quit, in this process and as a program of its own (which adds
// loading it and its libraries).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.hpp"

extern char** environ;

namespace {

constexpr const char* kStartUpKeys = "h";
constexpr const char* kPlotNKeys = "n<Enter>h";

void InProcess(benchmark::State& state, const char* keys) {
    bench::ProgramFolder folder;
    folder.WriteSet(bench::StandardSet(1001));
    for (auto _ : state) {
        if (bench::RunInProcess(keys) != 0) state.SkipWithError("the program did not end with 0");
    }
}
BENCHMARK_CAPTURE(InProcess, start_up_to_menu, kStartUpKeys)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InProcess, plot_n_1001, kPlotNKeys)->Unit(benchmark::kMillisecond);

// Runs the built program headless in the current folder; returns the CPU
// time it used, in seconds. (Its peak memory is not told here: a spawned
// child starts with this process's; bench/compare-gnuplot measures it.)
double RunProgram(const char* keys) {
    // The clock seeds the title's rose, and so its cost: fixed, as in process.
    std::vector<std::string> env = {"ZQ_HOST=headless", "ZQ_CLOCK=12:00:00.00",
                                    std::string("ZQ_KEYS=") + keys};
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("ZQ_", 0) != 0) env.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    char program[] = ZQ_PROGRAM;
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0) {
        throw std::runtime_error("cannot start " ZQ_PROGRAM);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(ZQ_PROGRAM " did not end with 0");
    }
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void AsProgram(benchmark::State& state, const char* keys) {
    bench::ProgramFolder folder;
    folder.WriteSet(bench::StandardSet(1001));
    double cpu = 0;
    for (auto _ : state) cpu += RunProgram(keys);
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(AsProgram, start_up_to_menu, kStartUpKeys)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(AsProgram, plot_n_1001, kPlotNKeys)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

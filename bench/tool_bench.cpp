// zqtool render of plot N at 1001 points, as a program of its own: the
// screen's own picture (--raw), the 1280 x 960 PNG, and the vector files,
// beside the program's own run of the same plot (AsProgram/plot_n_1001).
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

// Runs zqtool with the arguments in the current folder; its CPU time in seconds.
double RunTool(std::vector<std::string> args) {
    std::vector<char*> argv;
    std::string tool = ZQ_TOOL;
    argv.push_back(tool.data());
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot start " ZQ_TOOL);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(ZQ_TOOL " did not end with 0");
    }
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void Render(benchmark::State& state, std::vector<std::string> options) {
    bench::ProgramFolder folder;
    folder.WriteSet(bench::StandardSet(1001));
    std::vector<std::string> args = {"render", "DEFAULT.ZQN", "--plot", "N"};
    args.insert(args.end(), options.begin(), options.end());
    double cpu = 0;
    for (auto _ : state) cpu += RunTool(args);
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}

using Options = std::vector<std::string>;
BENCHMARK_CAPTURE(Render, raw, Options{"--raw", "-o", "plot.png"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Render, png_1280x960, Options{"-o", "plot.png"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Render, paper_png_1280x960, Options{"--paper", "-o", "plot.png"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Render, svg, Options{"-o", "plot.svg"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Render, pdf, Options{"-o", "plot.pdf"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

// The pictures: the whole trace of plot N, the axes and the polar grid, a
// math pattern, and a snapshot of the finished plot as a PNG.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_support.hpp"
#include "graphics/graphics_session.hpp"
#include "graphics/standard_frame.hpp"
#include "host/snapshot.hpp"
#include "patterns/math_patterns.hpp"
#include "platform/colour.hpp"
#include "platform/keyboard.hpp"
#include "platform/machine.hpp"
#include "plot/axes_and_grid.hpp"
#include "plot/curve_tracing.hpp"

namespace {

using model::Function;

// F, G and H of the standard set at 1001 points, as item N traces them.
void TracePlotN(benchmark::State& state) {
    const char mode = state.range(0) == 0 ? 'R' : 'P';
    const model::FunctionSet set = bench::StandardSet(1001, mode);
    bench::DrawingMachine machine(set);
    long long samples = 0;
    for (auto _ : state) {
        for (const Function which : {Function::F, Function::G, Function::H}) {
            samples += plot::TraceCurve(machine.frame, which, set);
        }
    }
    state.counters["per_sample"] =
        benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsRate |
                                                             benchmark::Counter::kInvert);
    state.counters["samples"] =
        benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kAvgIterations);
}
BENCHMARK(TracePlotN)->ArgName("polar")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void AxesOrGrid(benchmark::State& state) {
    const char mode = state.range(0) == 0 ? 'R' : 'P';
    const model::FunctionSet set = bench::StandardSet(1001, mode);
    bench::DrawingMachine machine(set);
    for (auto _ : state) {
        graphics::ClearGraphicsPage();
        plot::DrawAxesOrGrid(machine.frame, machine.style, mode, platform::kLightRed);
    }
}
BENCHMARK(AxesOrGrid)->ArgName("polar")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// The rose with its flood-filled petals, as the title shows it. A key typed
// ahead lets its closing pause pass without a script.
void RosePicture(benchmark::State& state) {
    bench::DrawingMachine machine(bench::StandardSet(25));
    graphics::ResetStandardFrame(machine.frame);
    platform::TypeKeys({platform::KeyPress{' '}});
    for (auto _ : state) {
        graphics::ClearGraphicsPage();
        patterns::RosePattern(machine.frame);
    }
}
BENCHMARK(RosePicture)->Unit(benchmark::kMillisecond);

void SnapshotPng(benchmark::State& state) {
    const model::FunctionSet set = bench::StandardSet(1001);
    bench::DrawingMachine machine(set);
    plot::DrawAxesOrGrid(machine.frame, machine.style, 'R', platform::kLightRed);
    for (const Function which : {Function::F, Function::G, Function::H}) {
        plot::TraceCurve(machine.frame, which, set);
    }
    const host::Snapshot snapshot = host::TakeSnapshot(platform::TheMachine().display);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "zqbench-snapshot.png";
    for (auto _ : state) benchmark::DoNotOptimize(host::WritePalettePng(snapshot.image, path));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(SnapshotPng)->Unit(benchmark::kMillisecond);

}  // namespace

// The pictures: the whole trace of plot N, the axes and the polar grid, a
// math pattern, and a snapshot of the finished plot as a PNG.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "bench_support.hpp"
#include "graphics/graphics_session.hpp"
#include "graphics/standard_frame.hpp"
#include "host/snapshot.hpp"
#include "patterns/math_patterns.hpp"
#include "platform/colour.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/keyboard.hpp"
#include "platform/text_console.hpp"
#include "platform/machine.hpp"
#include "plot/axes_and_grid.hpp"
#include "plot/curve_tracing.hpp"

namespace {

using model::Function;

// F, G and H of the standard set at 1001 points, as item N traces them; in
// a window too (SDL_VIDEODRIVER chooses where, e.g. dummy, or x11 under Xvfb).
void Trace(benchmark::State& state, bool inWindow) {
    const char mode = state.range(0) == 0 ? 'R' : 'P';
    const model::FunctionSet set = bench::StandardSet(1001, mode);
    bench::DrawingMachine machine(set, inWindow);
    if (!machine.failure.empty()) {
        state.SkipWithError(("no window: " + machine.failure).c_str());
        return;
    }
    long long samples = 0;
    for (auto _ : state) {
        // A plot follows a wait (the key that asked for it), which shows the
        // window as it stands; the wait is not the plot's time.
        state.PauseTiming();
        machine.host->Waiting(platform::TheMachine().display, platform::WaitKind::KeyRead);
        state.ResumeTiming();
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
void TracePlotN(benchmark::State& state) { Trace(state, false); }
void TracePlotNInWindow(benchmark::State& state) { Trace(state, true); }
BENCHMARK(TracePlotN)->ArgName("polar")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(TracePlotNInWindow)
    ->ArgName("polar")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One picture shown in the window: what a wait costs when the picture changed.
void WindowPresent(benchmark::State& state) {
    const model::FunctionSet set = bench::StandardSet(1001);
    bench::DrawingMachine machine(set, true);
    if (!machine.failure.empty()) {
        state.SkipWithError(("no window: " + machine.failure).c_str());
        return;
    }
    plot::DrawAxesOrGrid(machine.frame, machine.style, 'R', platform::kLightRed);
    int colour = 0;
    for (auto _ : state) {
        platform::SetColor(colour++ % 16);
        platform::Line(0, 0, 639, 349);  // the picture changes every time
        machine.host->Waiting(platform::TheMachine().display, platform::WaitKind::KeyRead);
    }
}
BENCHMARK(WindowPresent)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1500 arrow keys and a letter typed ahead, each read at a wait and answered
// with a line of text, as the main menu moves its highlight.
void TypedAheadKeys(benchmark::State& state, bool inWindow) {
    bench::DrawingMachine machine(bench::StandardSet(25), inWindow);
    if (!machine.failure.empty()) {
        state.SkipWithError(("no window: " + machine.failure).c_str());
        return;
    }
    platform::TextMode80x25();
    constexpr int kArrows = 1500;
    std::vector<platform::KeyPress> keys(kArrows, platform::KeyPress{platform::kScanDown, true});
    keys.push_back(platform::KeyPress{'h', false});
    for (auto _ : state) {
        platform::TypeKeys(keys);
        for (int row = 0; platform::ReadKey() != 'h'; row = (row + 1) % 20) {
            platform::GotoXY(10, 3 + row);
            platform::Write("Plot H(x)");
        }
    }
    state.counters["per_key"] = benchmark::Counter(
        kArrows + 1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void TypedAheadKeysHeadless(benchmark::State& state) { TypedAheadKeys(state, false); }
void TypedAheadKeysInWindow(benchmark::State& state) { TypedAheadKeys(state, true); }
BENCHMARK(TypedAheadKeysHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK(TypedAheadKeysInWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// The pictures: the window's first picture, the whole trace of plot N, the
// progress bar alone, the axes and the polar grid, a math pattern, the title
// at twelve times of day, and a snapshot of the finished plot as a PNG.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "graphics/graphics_session.hpp"
#include "graphics/standard_frame.hpp"
#include "host/headless_host.hpp"
#include "host/key_script.hpp"
#include "host/sdl_host.hpp"
#include "host/snapshot.hpp"
#include "patterns/math_patterns.hpp"
#include "patterns/title_screen.hpp"
#include "platform/colour.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/keyboard.hpp"
#include "platform/text_console.hpp"
#include "platform/machine.hpp"
#include "plot/axes_and_grid.hpp"
#include "plot/curve_tracing.hpp"
#include "plot/plot_screen.hpp"

namespace {

using model::Function;

// A client of the display that stays connected while it lives, as a
// desktop's own programs do. An X server left by its last client resets
// itself (Xvfb by default: it compiles its keymap again), and a program
// starting just then waits for that; on a desktop nothing starts that way.
class DisplayKept {
public:
    DisplayKept() {
        int toKeeper[2];
        int fromKeeper[2];
        if (::pipe(toKeeper) != 0) return;
        if (::pipe(fromKeeper) != 0) {
            ::close(toKeeper[0]);
            ::close(toKeeper[1]);
            return;
        }
        keeper_ = ::fork();
        if (keeper_ == 0) {
            ::close(toKeeper[1]);
            ::close(fromKeeper[0]);
            const char connected = SDL_Init(SDL_INIT_VIDEO) == 0 ? 1 : 0;
            if (::write(fromKeeper[1], &connected, 1) != 1) ::_exit(1);
            char end;
            while (::read(toKeeper[0], &end, 1) > 0) {}
            SDL_Quit();
            ::_exit(0);
        }
        ::close(toKeeper[0]);
        ::close(fromKeeper[1]);
        char connected = 0;
        if (keeper_ > 0 && ::read(fromKeeper[0], &connected, 1) != 1) connected = 0;
        ::close(fromKeeper[0]);
        release_ = toKeeper[1];
    }
    ~DisplayKept() {
        if (release_ >= 0) ::close(release_);
        if (keeper_ > 0) ::waitpid(keeper_, nullptr, 0);
    }
    DisplayKept(const DisplayKept&) = delete;
    DisplayKept& operator=(const DisplayKept&) = delete;

private:
    pid_t keeper_ = -1;
    int release_ = -1;
};

// From nothing to the first picture shown in a window: loading SDL, opening
// the window and its renderer, and presenting the main menu's text page, in
// a child process each time, as a program start would (SDL_VIDEODRIVER
// chooses where, e.g. x11 under Xvfb). Real time, as the user waits for it.
void WindowFirstPicture(benchmark::State& state) {
    if (bench::WindowOpenedHere()) {
        state.SkipWithError("a window is open in this process already: run it on its own");
        return;
    }
    const DisplayKept display;
    for (auto _ : state) {
        int channel[2];
        if (::pipe(channel) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            const auto start = std::chrono::steady_clock::now();
            host::SdlHost window;
            double seconds = -1;
            if (window.DisplayFailure().empty()) {
                platform::StartMachine(window);
                platform::TextMode80x25();
                platform::GotoXY(30, 10);
                platform::Write("Edit F(x)");
                window.Waiting(platform::TheMachine().display, platform::WaitKind::KeyRead);
                seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
            const bool sent = ::write(channel[1], &seconds, sizeof seconds) == sizeof seconds;
            ::_exit(sent ? 0 : 1);
        }
        ::close(channel[1]);
        double seconds = -1;
        const bool received = ::read(channel[0], &seconds, sizeof seconds) == sizeof seconds;
        ::close(channel[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!received || seconds < 0) {
            state.SkipWithError("no window (no display?)");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(WindowFirstPicture)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// Plot N as the plot screen draws it, headless, from its key to the finished
// picture: the graphics page, the axes, the three curves with their progress
// bar and captions, at 1001 points and at the standard set's own 25, on the
// shipped calibration. bench/web-plot sets the page's plot against it.
void PlotScreenN(benchmark::State& state) {
    const model::FunctionSet set = bench::StandardSet(static_cast<int>(state.range(0)));
    std::ifstream file(std::filesystem::path(ZQ_DATA_DIR) / "ZQCAL.DAT", std::ios::binary);
    std::array<std::uint8_t, model::kCalibrationRecordSize> bytes{};
    if (!file.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) {
        state.SkipWithError("no shipped ZQCAL.DAT");
        return;
    }
    const model::CalibrationRecord calibration = model::DecodeCalibrationRecord(bytes);
    for (auto _ : state) {
        state.PauseTiming();
        host::HeadlessOptions options;
        options.script = host::ParseKeyScript("<Enter>").groups;
        host::HeadlessHost host(std::move(options));
        platform::StartMachine(host);
        platform::TextMode80x25();
        graphics::CheckGraphicsHardware();
        state.ResumeTiming();
        // The Enter that closes it waits in the script: the wait costs nothing.
        plot::PlotScreen(calibration, plot::PlotItem::FGAndH, set);
    }
}
BENCHMARK(PlotScreenN)->ArgName("points")->Arg(1001)->Arg(25)->Unit(benchmark::kMillisecond);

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
    state.counters["per_sample"] = benchmark::Counter(
        static_cast<double>(samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["samples"] = benchmark::Counter(static_cast<double>(samples),
                                                   benchmark::Counter::kAvgIterations);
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

// The progress bar alone: plot N's window traced where no value is defined
// draws no curve, only the bar, a piece a sample, and erases it at the end.
void ProgressBarAlone(benchmark::State& state) {
    const model::FunctionSet set = bench::StandardSet(1001);
    bench::DrawingMachine machine(set);
    const double xMin = model::ToDouble(set.xMin), xMax = model::ToDouble(set.xMax);
    long long samples = 0;
    for (auto _ : state) {
        plot::CurveTracer tracer = plot::StartTrace(machine.frame, set);
        for (double x = xMin; !(x > xMax); ++samples) {
            const double step = plot::TraceSample(tracer, x, model::UndefinedValue);
            if (!(step > 0)) break;
            x += step;
        }
        plot::EraseProgressBar(tracer.bar);
    }
    state.counters["per_sample"] = benchmark::Counter(
        static_cast<double>(samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ProgressBarAlone)->Unit(benchmark::kMicrosecond);

// The title as start-up shows it, at twelve times of day: the clock seeds
// its rose, and the rose's fills are most of its cost. The fonts are read
// and a key is typed ahead (so that its pauses pass) before the clock runs.
void Title(benchmark::State& state) {
    static constexpr const char* kClocks[] = {
        "00:00:00.00", "03:17:42.11", "06:00:00.37", "08:45:12.50", "10:10:10.10", "12:00:00.00",
        "12:00:00.10", "12:00:00.20", "15:33:21.77", "17:00:45.67", "20:20:20.20", "23:59:59.99"};
    const std::string clock = kClocks[state.range(0)];
    host::HeadlessOptions options;
    options.startMilliseconds =
        ((std::stoll(clock.substr(0, 2)) * 60 + std::stoll(clock.substr(3, 2))) * 60 +
         std::stoll(clock.substr(6, 2))) *
            1000 +
        std::stoll(clock.substr(9, 2)) * 10;
    model::CalibrationRecord frame{};
    graphics::SetDefaultCalibration(frame, 639, 349);
    for (auto _ : state) {
        state.PauseTiming();
        host::HeadlessHost headless(options);
        platform::StartMachine(headless);
        platform::TextMode80x25();
        graphics::CheckGraphicsHardware();
        platform::TypeKeys({platform::KeyPress{' '}});
        state.ResumeTiming();
        patterns::TitleScreen(frame);
    }
    state.SetLabel(clock);
}
BENCHMARK(Title)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

void SnapshotPng(benchmark::State& state) {
    const model::FunctionSet set = bench::StandardSet(1001);
    bench::DrawingMachine machine(set);
    plot::DrawAxesOrGrid(machine.frame, machine.style, 'R', platform::kLightRed);
    for (const Function which : {Function::F, Function::G, Function::H}) {
        plot::TraceCurve(machine.frame, which, set);
    }
    const host::Snapshot snapshot = host::TakeSnapshot(platform::TheMachine().display);
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       "zqbench-snapshot.png";
    for (auto _ : state) benchmark::DoNotOptimize(host::WritePalettePng(snapshot.image, path));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(SnapshotPng)->Unit(benchmark::kMillisecond);

}  // namespace

#include "tool/finished_plot.hpp"

#include <iostream>
#include <string>
#include <utility>

#include "graphics/graphics_session.hpp"
#include "host/headless_host.hpp"
#include "host/key_script.hpp"
#include "host/snapshot.hpp"
#include "platform/halt.hpp"
#include "platform/host.hpp"
#include "platform/machine.hpp"
#include "platform/text_console.hpp"
#include "plot/plot_screen.hpp"

namespace tool {
namespace {

// The headless host, which stops the recording where the finished plot
// waits for its closing line and keeps the picture shown then.
class PlotHost final : public host::HeadlessHost {
public:
    using HeadlessHost::HeadlessHost;
    void Waiting(const platform::DisplayAdapter& display, platform::WaitKind kind) override {
        HeadlessHost::Waiting(display, kind);
        if (kind != platform::WaitKind::LineInput || picture) return;
        picture = host::TakeSnapshot(display).image;
        page = display.visualPage;
        platform::InstallDrawingRecorder(nullptr);
    }

    std::optional<platform::Image> picture;
    int page = 0;
};

}  // namespace

PlotRun DrawFinishedPlot(const model::CalibrationRecord& calibration, char letter,
                         model::FunctionSet set, Shapes shapes, Faces faces) {
    host::HeadlessOptions options;
    options.script = host::ParseKeyScript("<Enter>").groups;
    PlotHost host(std::move(options));
    platform::ShapeRecording recording;
    // A plot of a thousand points draws tens of thousands of shapes: room
    // for them at once, not doubled time after time.
    if (shapes == Shapes::Recorded) recording.shapes.reserve(1 << 15);
    // Started as the program starts, so that the screen finds what it would.
    platform::StartMachine(host);
    platform::TheMachine().fonts = std::move(faces);
    try {
        platform::TextMode80x25();
        graphics::CheckGraphicsHardware();
        if (shapes == Shapes::Recorded) platform::InstallDrawingRecorder(&recording);
        // A letter that names no plot draws nothing and never waits.
        // Only the finished plot is kept: nobody watches it being drawn.
        if (const auto item = plot::PlotItemOf(letter))
            plot::PlotScreen(calibration, *item, set, plot::Progress::Unseen);
    } catch (const platform::Halt& halt) {
        platform::InstallDrawingRecorder(nullptr);
        return {platform::FailedBecause(halt.report), halt.exitCode, nullptr};
    }
    platform::InstallDrawingRecorder(nullptr);
    if (!host.picture) {
        const platform::Failure closed = platform::FailedBecause(
            "the plot screen closed without showing a plot");
        std::cerr << "zqtool: " << closed.why << "\n";
        return {closed, 1, nullptr};
    }
    return {FinishedPlot{std::move(*host.picture), host.page, std::move(recording.shapes),
                         std::move(recording.texts)},
            0, platform::TheMachine().fonts};
}

}  // namespace tool

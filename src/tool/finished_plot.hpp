#pragma once
// A plot of items L, M, N and O as the plot screen leaves it when it has
// finished drawing: the screen's own code run on the headless host, with a
// drawing recorder listening until the screen waits for its closing line.
#include <memory>
#include <vector>

#include "model/calibration_record.hpp"
#include "model/function_set.hpp"
#include "platform/display_adapter.hpp"
#include "platform/drawing_recorder.hpp"
#include "platform/outcome.hpp"
#include "platform/stroked_font.hpp"

namespace tool {

struct FinishedPlot {
    platform::Image picture;                      // what a snapshot of that wait shows
    int page = 0;                                 // the page shown
    std::vector<platform::DrawnShape> recording;  // everything drawn until then, if recorded
    std::vector<platform::WrittenText> texts;     // everything written until then, if recorded
};

// The stroked faces the plot screens write with: read by the first plot,
// handed to the next, as they never change.
using Faces = std::shared_ptr<const platform::StrokedFonts>;

// The plot, or why there is none: the program's run-time error report, or
// that the screen closed without one. Either is on standard error already.
struct PlotRun {
    platform::Outcome<FinishedPlot> plot;
    int exitCode = 0;  // when there is no plot: the program's
    Faces faces;       // the faces read, for the next plot
};

// Whether the shapes drawn are kept: only vector pictures use them, and a
// plot of many samples draws many.
enum class Shapes { Recorded, NotRecorded };

// With faces from an earlier plot, or none: then they are read.
PlotRun DrawFinishedPlot(const model::CalibrationRecord& calibration, char letter,
                         model::FunctionSet set, Shapes shapes = Shapes::Recorded,
                         Faces faces = nullptr);

}  // namespace tool

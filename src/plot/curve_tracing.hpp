#pragma once
// Tracing one curve: samples from the smallest to the largest x of the plot
// window with a step that shrinks where the curve is steep on the page or
// far outside the value range; undefined points are gaps.
#include <array>
#include <cstdint>

#include "model/calibration_record.hpp"
#include "model/evaluation.hpp"
#include "model/function_set.hpp"
#include "platform/display_adapter.hpp"
#include "platform/point.hpp"

namespace plot {

// The progress bar under the box: pieces of one pixel row, and what each
// pixel of the row showed before the bar first covered it. Erasing the bar
// puts that back, so it takes away the bar and nothing else: on a screen
// calibrated shorter the row runs through the labels.
struct ProgressBar {
    static constexpr std::int8_t kUncovered = -1;
    int row = -1;  // none yet
    std::array<std::int8_t, platform::kScreenWidth> under;
    ProgressBar() { under.fill(kUncovered); }
};

// Where a bar end lies in pixels, kept for the next piece, which starts there.
struct BarEnd {
    double x = 0;
    int px = 0, py = 0;
    bool known = false;
};

// One curve being traced: its frame and set, the sample before, and the bar
// so far. The colour is the curve's, set before the first sample.
struct CurveTracer {
    model::FrameMapping mapping;
    const model::FunctionSet& set;
    double baseStep = 0;
    double xScale = 0, yScale = 0;  // page units per window unit
    double farOut = 0;              // a value beyond this takes short steps
    double previousX = 0, previousY = 0;
    platform::Point previousPoint{};  // a polar sample's place in the plane
    bool previousDefined = true;      // the value before the first counts as defined
    bool first = true;                // no defined sample to join to
    ProgressBar bar{};
    BarEnd lastEnd{};
    bool barMaps = false;               // whether the frame maps the bar's row anywhere
    int barRow = 0;                     // the bar's pixel row, where the frame is not turned
    double barXMin = 0, barXRatio = 0;  // a polar x to the frame's x: the angle's range
};

CurveTracer StartTrace(const model::CalibrationRecord& frame, const model::FunctionSet& set);
// Draws what the sample at x adds to the curve and to the bar; returns the
// step to the next sample.
double TraceSample(CurveTracer& tracer, double x, const model::Value& value);
// Whether anyone watches the curves being drawn, or only the plot they end
// in: unseen, the progress bar is left out wherever its erase would leave
// no trace of it, so the end is the same to the pixel.
enum class Progress { Shown, Unseen };

// Returns how many samples it took.
int TraceCurve(const model::CalibrationRecord& frame, model::Function which,
               const model::FunctionSet& set, Progress progress = Progress::Shown);
double AdaptiveStep(const model::FunctionSet& set, double baseStep, double y, double slope);
// Puts back what the bar covered.
void EraseProgressBar(ProgressBar& bar);
// Where x of the function's range lies on the frame's x range.
double MapXToFrame(const model::CalibrationRecord& frame, const model::FunctionSet& set, double x);

}  // namespace plot

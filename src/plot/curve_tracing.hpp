#pragma once
// Tracing one curve: samples from the smallest to the largest x of the plot
// window with a step that shrinks where the curve is steep on the page or
// far outside the value range; undefined points are gaps.
#include <array>
#include <cstdint>

#include "model/calibration_record.hpp"
#include "model/function_set.hpp"
#include "platform/display_adapter.hpp"

namespace plot {

struct FramePoint {
    double x = 0, y = 0;
};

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

// Returns how many samples it took.
int TraceCurve(const model::CalibrationRecord& frame, model::Function which,
               const model::FunctionSet& set);
double AdaptiveStep(const model::FunctionSet& set, double baseStep, double y, double slope);
// One piece of curve and of the progress bar under the box.
void PlotSegment(const model::CalibrationRecord& frame, const model::FunctionSet& set, double x,
                 double& previousX, double y, double& previousY, FramePoint& current,
                 FramePoint& previous, bool first, ProgressBar& bar);
// Puts back what the bar covered.
void EraseProgressBar(ProgressBar& bar);
// Where x of the function's range lies on the frame's x range.
double MapXToFrame(const model::CalibrationRecord& frame, const model::FunctionSet& set, double x);

}  // namespace plot

#pragma once
// A trace point moved by keys along the curves of a plot waiting on screen:
// a pixel column at a time (a step of the angle in a polar plot), from curve
// to curve in the order drawn, to the window's ends and to the points of
// interest; read off as the pointer's point is, from the same frame and
// evaluation. The host draws its mark over the picture, never into it.
#include <functional>
#include <span>

#include "model/calibration_record.hpp"
#include "model/function_set.hpp"
#include "platform/host.hpp"

namespace plot {

// Steps of the angle across a polar plot's x range.
constexpr int kPolarTraceSteps = 360;

// The trace of one plot, holding its own copies of the frame and the set;
// the first move puts the point on the first curve drawn, at the window's
// left end (its right end for End, the first or last point of interest for
// a jump).
std::function<platform::TracePoint(platform::TraceMove)> PlotTrace(
    const model::CalibrationRecord& frame, const model::FunctionSet& set,
    std::span<const model::Function> drawn);

}  // namespace plot

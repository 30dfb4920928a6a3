#pragma once
// What the pointer reads off a plot waiting on screen: the point under it in
// the plot's own units, and the values of the curves drawn at its x, from the
// frame and the evaluation the curves came from. The host shows the lines
// beside the picture, never in it.
#include <span>
#include <string>
#include <vector>

#include "model/calibration_record.hpp"
#include "model/evaluation.hpp"
#include "model/function_set.hpp"
#include "platform/host.hpp"

namespace plot {

// Decimals that tell apart the points one pixel apart, span world units
// (fewer than none for a span of ten or more).
int DecimalsForSpan(double span);

// A value as the readout shows it: with the digits that tell it from a
// value one span away, in fixed point while that stays short, else as a
// mantissa and a power of ten ("1.0000000000012e+20").
std::string ReadoutNumber(double value, double span);

// "F(x)", "G(x)", "H(x)".
std::string FunctionName(model::Function which);
// The curve's value at x, by the evaluation the plot draws with.
model::Value CurveValue(const model::FunctionSet& set, model::Function which, double x);
// A value as the readout shows a curve's, or "undefined".
std::string ValueText(const model::Value& value, double span);
// The x a readout text shows, read exactly; not a number for another text.
double ShownXOf(const std::string& text);
// "F(x) = ...  G(x) = ..." at x, for each curve drawn, with the digits of
// the y window's pixels.
std::string CurveValuesLine(const model::FunctionSet& set, std::span<const model::Function> drawn,
                            double x, double spanY);

// The lines for display pixel (px, py) of a plot through frame (rectangular:
// x and y, then the drawn curves' values at x; polar: x and y, then r and
// the angle in radians); none for a pixel outside the plot's window.
std::vector<std::string> PointerReadoutLines(const model::CalibrationRecord& frame,
                                             const model::FunctionSet& set,
                                             std::span<const model::Function> drawn, int px,
                                             int py);

// The plot's window in words: "x from -9.999 to 9.999, y from -6.923 to 6.923".
std::string WindowInWords(const model::CalibrationRecord& frame);

// The readout of one plot, holding its own copies of the frame and the set.
platform::PointerReadout PlotReadout(const model::CalibrationRecord& frame,
                                     const model::FunctionSet& set,
                                     std::span<const model::Function> drawn);

// Hands the host the plot's readout for as long as it lives.
struct OfferedReadout {
    explicit OfferedReadout(platform::PointerReadout readout);
    ~OfferedReadout();
    OfferedReadout(const OfferedReadout&) = delete;
    OfferedReadout& operator=(const OfferedReadout&) = delete;
};

}  // namespace plot

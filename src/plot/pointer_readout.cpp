/*
 * Maps a display pixel back to plot units through the frame and formats the text lines the host
 * shows for it. PlotReadout wraps that work in a callback with its own copies of the plot's data,
 * and an OfferedReadout keeps the callback registered with the host for as long as the object
 * lives. The number of decimals follows from how much one pixel spans, so the text claims no finer
 * position than the pointer can pick.
 */
#include "plot/pointer_readout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "graphics/formula_caption.hpp"
#include "model/evaluation.hpp"
#include "model/number_text.hpp"
#include "model/numeric_helpers.hpp"
#include "platform/machine.hpp"

namespace plot {
namespace {

constexpr int kMostDecimals = 10;
// From here up a fixed-point text would run long: six significant digits.
constexpr double kFixedPointLimit = 1e9;

std::string NumberText(double value, int decimals) {
    if (!std::isfinite(value)) return "undefined";
    if (value == 0) value = 0;  // no "-0"
    char text[64];
    if (std::fabs(value) >= kFixedPointLimit) {
        // 1234567890 becomes "1.23457e+09". Below the limit, nine digits, a sign, a point and at
        // most ten decimals fit easily in the buffer.
        std::snprintf(text, sizeof text, "%.5e", value);
    } else {
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
    }
    std::string shown = text;
    // A value below the last decimal shown is 0, without its sign.
    if (shown.find_first_not_of("-0.") == std::string::npos) {
        // At two decimals -0.004 prints as "-0.00" and is shown as "0.00".
        shown.erase(0, shown.find_first_not_of('-'));
    }
    return shown;
}

// The x the text shows, so that the values beside it are the values at it.
double ShownValue(const std::string& text, double value) {
    return model::DecimalValue(text).value_or(value);
}

std::string FunctionName(model::Function which) {
    switch (which) {
        case model::Function::F: return "F(x)";
        case model::Function::G: return "G(x)";
        case model::Function::H: return "H(x)";
    }
    return "";
}

}  // namespace

int DecimalsForSpan(double span) {
    // The negated test also catches NaN, which fails every comparison.
    if (!(span > 0) || !std::isfinite(span)) return 3;
    // A span of 0.02 gives 1.7, rounded up to 2 decimals; a span of 5 gives a negative number,
    // clamped to 0.
    return std::clamp(static_cast<int>(std::ceil(-std::log10(span))), 0, kMostDecimals);
}

std::vector<std::string> PointerReadoutLines(const model::CalibrationRecord& frame,
                                             const model::FunctionSet& set,
                                             std::span<const model::Function> drawn, int px,
                                             int py) {
    // A plot's frame is never turned: a pixel's centre maps back through
    // the frame's scale and offset alone.
    const model::FrameMapping mapping = model::MappingOf(frame);
    if (mapping.scaleX == 0 || mapping.scaleY == 0 || !std::isfinite(mapping.scaleX) ||
        !std::isfinite(mapping.scaleY)) {
        return {};
    }
    const double x = (px - mapping.offsetX) / mapping.scaleX;
    const double y = (py - mapping.offsetY) / mapping.scaleY;
    if (!model::InsideWindow(mapping, x, y)) return {};
    // The scale is pixels per unit, so its reciprocal is one pixel's width: 50 pixels per unit
    // give 0.02. The sign is dropped because an axis may run against the pixel count.
    const double spanX = 1 / std::fabs(mapping.scaleX);
    const double spanY = 1 / std::fabs(mapping.scaleY);
    const int decimalsX = DecimalsForSpan(spanX);
    const int decimalsY = DecimalsForSpan(spanY);
    const std::string xText = NumberText(x, decimalsX);
    std::vector<std::string> lines = {"x = " + xText + "  y = " + NumberText(y, decimalsY)};

    if (set.coordMode == 'P') {
        const double r = std::hypot(x, y);
        double angle = std::atan2(y, x);
        // atan2 answers from -pi to pi; a full turn added to the negative half gives 0 to 2 pi, so
        // straight down reads 4.71 and not -1.57.
        if (angle < 0) angle += 2 * std::numbers::pi;
        // An angle is told apart as finely as a pixel at this radius.
        const int decimalsAngle = std::max(
            2, DecimalsForSpan(std::min(spanX, spanY) / std::max(r, spanX)));
        // r takes the finer of the two axes' decimals. For the angle, a pixel of 0.02 at radius 4
        // turns 0.005 rad, which needs 3 decimals; the radius is held to at least one pixel so
        // that the origin does not divide by zero.
        lines.push_back("r = " + NumberText(r, std::max(decimalsX, decimalsY)) +
                        "  angle = " + NumberText(angle, decimalsAngle) + " rad");
        return lines;
    }
    // A set from a damaged file with neither mode draws no curve.
    if (drawn.empty() || set.coordMode != 'R') return lines;
    // With two decimals, a pixel at x = 1.2345 shows 1.23, and the curves are evaluated at 1.23.
    const double at = ShownValue(xText, x);
    std::string values;
    for (const model::Function which : drawn) {
        // H has its own evaluator, which takes no function argument. An empty result means the
        // curve has no value at this x.
        const model::Value value = which == model::Function::H
                                       ? model::EvaluateH(at, set)
                                       : model::EvaluateFunction(at, set, which);
        if (!values.empty()) values += "  ";
        values += FunctionName(which) + " = " +
                  (value ? NumberText(*value, decimalsY) : std::string("undefined"));
    }
    lines.push_back(values);
    return lines;
}

platform::PointerReadout PlotReadout(const model::CalibrationRecord& frame,
                                     const model::FunctionSet& set,
                                     std::span<const model::Function> drawn) {
    // The span only views the caller's memory, while the callback may run long after this call, so
    // the list is copied here and captured by value below.
    std::vector<model::Function> curves(drawn.begin(), drawn.end());
    std::vector<std::string> captions;
    for (const model::Function which : curves)
        captions.push_back(graphics::FormulaCaptionText(which, set));
    return {[frame, set, curves](int px, int py) {
                return PointerReadoutLines(frame, set, curves, px, py);
            },
            std::move(captions)};
}

OfferedReadout::OfferedReadout(platform::PointerReadout readout) {
    platform::TheHost().ReadoutIs(std::move(readout));
}

// An empty readout replaces the plot's, so the host no longer holds the callback once the plot is
// left.
OfferedReadout::~OfferedReadout() { platform::TheHost().ReadoutIs({}); }

}  // namespace plot

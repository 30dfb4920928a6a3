#include "plot/pointer_readout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "graphics/formula_caption.hpp"
#include "model/evaluation.hpp"
#include "model/number_text.hpp"
#include "model/numeric_helpers.hpp"
#include "platform/machine.hpp"
#include "plot/plot_sound.hpp"
#include "plot/plot_trace.hpp"
#include "plot/points_of_interest.hpp"

namespace plot {
namespace {

// Fixed-point text while it stays short: up to this many decimals, below
// this magnitude; past either, a mantissa and a power of ten.
constexpr int kMostFixedDecimals = 12;
constexpr double kFixedPointLimit = 1e9;
// A double needs no more; a six-byte value of a curve needs no more than 13.
constexpr int kMostDigits = 17;
constexpr int kMostValueDigits = 13;

// The value with as many digits as tell it from a value one span away, and
// no more than mostDigits significant ones.
std::string NumberText(double value, double span, int mostDigits) {
    if (!std::isfinite(value)) return "undefined";
    if (value == 0) value = 0;  // no "-0"
    int decimals = DecimalsForSpan(span);
    const int exponent = value == 0 ? 0
                                    : static_cast<int>(std::floor(std::log10(std::fabs(value))));
    decimals = std::min(decimals, mostDigits - exponent - 1);
    char text[64];
    if (std::fabs(value) < kFixedPointLimit && decimals <= kMostFixedDecimals) {
        std::snprintf(text, sizeof text, "%.*f", std::max(decimals, 0), value);
        std::string shown = text;
        // A value below the last decimal shown is 0, without its sign.
        if (shown.find_first_not_of("-0.") == std::string::npos) {
            shown.erase(0, shown.find_first_not_of('-'));
        }
        return shown;
    }
    if (value == 0) return "0";
    int digits = std::min(exponent + decimals + 1, mostDigits);
    if (digits < 1) {
        // Below the last digit shown: 0, unless it rounds up to that digit.
        if (std::round(std::fabs(value) * std::pow(10.0, decimals)) == 0) return "0";
        digits = 1;
    }
    std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
    std::string shown = text;
    // Rounded up to the next power of ten (9.96e-32 to 1.0e-31): one more
    // zero keeps the last digit where the span wants it (1.00e-31).
    const std::size_t e = shown.find('e');
    if (std::atoi(shown.c_str() + e + 1) > exponent && digits < mostDigits)
        shown.insert(e, digits == 1 ? ".0" : "0");
    return shown;
}

// "1.25e-3" as "0.00125": the plain spelling the exact reading takes.
std::string PlainDecimal(const std::string& text) {
    const std::size_t e = text.find('e');
    if (e == std::string::npos) return text;
    const bool negative = text[0] == '-';
    std::string digits;
    int point = 0;  // digits before the point
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (text[i] == '.') {
            point = static_cast<int>(digits.size());
        } else {
            digits += text[i];
        }
    }
    if (text.find('.') == std::string::npos) point = static_cast<int>(digits.size());
    point += std::atoi(text.c_str() + e + 1);
    if (point <= 0) {
        digits.insert(0, static_cast<std::size_t>(-point), '0');
        point = 0;
    }
    if (point >= static_cast<int>(digits.size())) {
        digits.append(static_cast<std::size_t>(point) - digits.size(), '0');
        return (negative ? "-" : "") + digits;
    }
    const std::string whole = point == 0 ? "0" : digits.substr(0, static_cast<std::size_t>(point));
    return (negative ? "-" : "") + whole + "." + digits.substr(static_cast<std::size_t>(point));
}

}  // namespace

std::string FunctionName(model::Function which) {
    switch (which) {
        case model::Function::F: return "F(x)";
        case model::Function::G: return "G(x)";
        case model::Function::H: return "H(x)";
    }
    return "";
}

int DecimalsForSpan(double span) {
    if (!(span > 0) || !std::isfinite(span)) return 3;
    return static_cast<int>(std::ceil(-std::log10(span)));
}

std::string ReadoutNumber(double value, double span) {
    return NumberText(value, span, kMostDigits);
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
    const double spanX = 1 / std::fabs(mapping.scaleX);
    const double spanY = 1 / std::fabs(mapping.scaleY);
    const std::string xText = NumberText(x, spanX, kMostDigits);
    std::vector<std::string> lines = {"x = " + xText +
                                      "  y = " + NumberText(y, spanY, kMostDigits)};

    if (set.coordMode == 'P') {
        const double r = std::hypot(x, y);
        double angle = std::atan2(y, x);
        if (angle < 0) angle += 2 * std::numbers::pi;
        // An angle is told apart as finely as a pixel at this radius, and
        // shown to two decimals at least.
        const double angleSpan = std::min({std::min(spanX, spanY) / std::max(r, spanX), 0.01});
        lines.push_back("r = " + NumberText(r, std::min(spanX, spanY), kMostDigits) +
                        "  angle = " + NumberText(angle, angleSpan, kMostDigits) + " rad");
        return lines;
    }
    // A set from a damaged file with neither mode draws no curve.
    if (drawn.empty() || set.coordMode != 'R') return lines;
    const double shown = ShownXOf(xText);
    lines.push_back(CurveValuesLine(set, drawn, std::isnan(shown) ? x : shown, spanY));
    return lines;
}

double ShownXOf(const std::string& text) {
    return model::DecimalValue(PlainDecimal(text)).value_or(std::nan(""));
}

model::Value CurveValue(const model::FunctionSet& set, model::Function which, double x) {
    return which == model::Function::H ? model::EvaluateH(x, set)
                                       : model::EvaluateFunction(x, set, which);
}

std::string ValueText(const model::Value& value, double span) {
    return value ? NumberText(*value, span, kMostValueDigits) : std::string("undefined");
}

std::string CurveValuesLine(const model::FunctionSet& set, std::span<const model::Function> drawn,
                            double x, double spanY) {
    std::string values;
    for (const model::Function which : drawn) {
        if (!values.empty()) values += "  ";
        values += FunctionName(which) + " = " + ValueText(CurveValue(set, which, x), spanY);
    }
    return values;
}

std::string WindowInWords(const model::CalibrationRecord& frame) {
    return "x from " + model::NumberToText(frame.windowXMin) + " to " +
           model::NumberToText(frame.windowXMax) + ", y from " +
           model::NumberToText(frame.windowYMin) + " to " + model::NumberToText(frame.windowYMax);
}

std::vector<std::string> PointsInWords(const PointsOfInterest& found) {
    if (found.listing == InterestListing::Polar) return {"A polar plot: no points are listed."};
    std::vector<std::string> sentences;
    for (const PointOfInterest& point : found.points) {
        char x[48], y[48];
        std::snprintf(x, sizeof x, "x = %.6g", point.x);
        std::snprintf(y, sizeof y, ", y = %.6g", point.y);
        const std::string curve = CurveName(point.curve) + "(x)";
        switch (point.kind) {
            case InterestKind::Crossing:
                sentences.push_back(std::string("F(x) = G(x) at ") + x + y);
                break;
            // A root's value is 0, whatever its last digits.
            case InterestKind::Root: sentences.push_back("root of " + curve + " at " + x); break;
            case InterestKind::Minimum:
            case InterestKind::Maximum:
                sentences.push_back(KindName(point.kind) + " of " + curve + " at " + x + y);
                break;
        }
    }
    if (found.cut) sentences.push_back("More points were found than are listed.");
    return sentences;
}

platform::PointerReadout PlotReadout(const model::CalibrationRecord& frame,
                                     const model::FunctionSet& set,
                                     std::span<const model::Function> drawn) {
    std::vector<model::Function> curves(drawn.begin(), drawn.end());
    std::vector<std::string> captions;
    for (const model::Function which : curves)
        captions.push_back(graphics::FormulaCaptionText(which, set));
    return {
        [frame, set, curves](int px, int py) {
            return PointerReadoutLines(frame, set, curves, px, py);
        },
        std::move(captions),
        PlotTrace(frame, set, curves),
        [set, curves] { return ForHost(PlotSound(set, curves)); },
        WindowInWords(frame),
        [frame, set, curves] { return PointsInWords(FindPointsOfInterest(frame, set, curves)); }};
}

OfferedReadout::OfferedReadout(platform::PointerReadout readout) {
    platform::TheHost().ReadoutIs(std::move(readout));
}

// An empty readout replaces the plot's, so the host no longer holds the callback once the plot is
// left.
OfferedReadout::~OfferedReadout() { platform::TheHost().ReadoutIs({}); }

}  // namespace plot

#include "plot/curve_tracing.hpp"

#include <algorithm>
#include <cmath>

#include "graphics/frame_primitives.hpp"
#include "graphics/function_colour.hpp"
#include "model/evaluation.hpp"
#include "model/numeric_helpers.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/keyboard.hpp"

namespace plot {
namespace {

using model::ToDouble;

struct Window {
    double xMin, xMax, yMin, yMax;
};

Window WindowOf(const model::FrameMapping& mapping) {
    return {mapping.windowXMin, mapping.windowXMax, mapping.windowYMin, mapping.windowYMax};
}

Window WindowOf(const model::CalibrationRecord& frame) { return WindowOf(model::MappingOf(frame)); }

// The row of the progress bar, below the box.
double ProgressRow(const Window& w) { return w.yMin - 0.07 * (w.yMax - w.yMin); }

// A sample without a value steers the step as the old marker value 999.999
// did (far outside most value ranges), so the samples of every defined
// stretch stay where they always were; it is never drawn as a point.
constexpr double kNoValueStepValue = static_cast<double>(0xF9FFEF9DB2LL) / 0x1p30;

// a / b, with a zero divisor giving no number instead of a fault.
double Ratio(double a, double b) { return b == 0 ? NAN : a / b; }

double MapXToFrame(const Window& w, const model::FunctionSet& set, double x) {
    const double xMin = ToDouble(set.xMin), xMax = ToDouble(set.xMax);
    return w.xMin + (x - xMin) * Ratio(w.xMax - w.xMin, xMax - xMin);
}

}  // namespace

double MapXToFrame(const model::CalibrationRecord& frame, const model::FunctionSet& set, double x) {
    return MapXToFrame(WindowOf(frame), set, x);
}

double AdaptiveStep(const model::FunctionSet& set, double baseStep, double y, double slope) {
    double step = baseStep;
    if (slope < 0.5) step = baseStep;
    if (0.5 < slope && slope < 2) step = baseStep / 4;
    if (2 < slope && slope < 4) step = baseStep / 8;
    if (4 < slope && slope < 8) step = baseStep / 16;
    if (slope > 8) step = baseStep / 32;
    if (std::fabs(y) > 3 * (ToDouble(set.yMax) - ToDouble(set.yMin))) step = baseStep / 8;
    return step;
}

namespace {

double ProgressEnd(const model::FrameMapping& mapping, const model::FunctionSet& set, double x) {
    return set.coordMode == 'P' ? MapXToFrame(WindowOf(mapping), set, x) : x;
}

// The piece of bar from x to the previous x, as FrameLine would draw it: the
// plot frame is never turned, so the piece lies on one pixel row.
void DrawProgress(const model::FrameMapping& mapping, const model::FunctionSet& set,
                  ProgressBar& bar, double x, double previousX) {
    if (set.coordMode != 'R' && set.coordMode != 'P') return;
    const double b = ProgressRow(WindowOf(mapping));
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!graphics::FramePixel(mapping, ProgressEnd(mapping, set, x), b, x1, y1) ||
        !graphics::FramePixel(mapping, ProgressEnd(mapping, set, previousX), b, x2, y2)) {
        return;
    }
    if (y1 == y2 && y1 >= 0 && y1 < platform::kScreenHeight && (bar.row < 0 || bar.row == y1)) {
        bar.row = y1;
        const int from = std::max(std::min(x1, x2), 0);
        const int to = std::min(std::max(x1, x2), platform::kScreenWidth - 1);
        for (int px = from; px <= to; ++px) {
            auto& under = bar.under[static_cast<std::size_t>(px)];
            if (under == ProgressBar::kUncovered) {
                under = static_cast<std::int8_t>(platform::GetPixel(px, y1));
            }
        }
    }
    platform::Line(x1, y1, x2, y2);
}

// The frame is read once per curve, not at every sample.
void PlotSegment(const model::FrameMapping& mapping, const model::FunctionSet& set, double x,
                 double& previousX, double y, double& previousY, FramePoint& current,
                 FramePoint& previous, bool first, ProgressBar& bar) {
    const Window w = WindowOf(mapping);
    if (set.coordMode == 'R') {
        if (first) {
            previousX = x;
            previousY = y;
        }
        graphics::FrameLineInside(mapping, x, y, previousX, previousY);
        DrawProgress(mapping, set, bar, x, previousX);
    } else if (set.coordMode == 'P') {
        model::PolarToRect(x, y, 0, 0, current.x, current.y);
        if (first) {
            previousX = x;
            previousY = y;
            previous = current;
        }
        DrawProgress(mapping, set, bar, x, previousX);
        if (std::fabs(y) <= w.yMax && std::fabs(previousY) <= w.yMax) {
            graphics::FrameLineInside(mapping, current.x, current.y, previous.x, previous.y);
        }
        previous = current;
    }
}

}  // namespace

void PlotSegment(const model::CalibrationRecord& frame, const model::FunctionSet& set, double x,
                 double& previousX, double y, double& previousY, FramePoint& current,
                 FramePoint& previous, bool first, ProgressBar& bar) {
    PlotSegment(model::MappingOf(frame), set, x, previousX, y, previousY, current, previous,
                first, bar);
}

void EraseProgressBar(ProgressBar& bar) {
    if (bar.row < 0) return;
    // Run by run of one colour, so a bar over nothing goes as one black line.
    for (int x = 0; x < platform::kScreenWidth;) {
        const std::int8_t colour = bar.under[static_cast<std::size_t>(x)];
        int end = x;
        while (end + 1 < platform::kScreenWidth &&
               bar.under[static_cast<std::size_t>(end + 1)] == colour) {
            ++end;
        }
        if (colour != ProgressBar::kUncovered) {
            platform::SetColor(colour);
            platform::Line(x, bar.row, end, bar.row);
        }
        x = end + 1;
    }
    bar = ProgressBar{};
}

int TraceCurve(const model::CalibrationRecord& frame, model::Function which,
               const model::FunctionSet& set) {
    platform::SetColor(graphics::FunctionColour(which));
    const model::FrameMapping mapping = model::MappingOf(frame);
    const Window w = WindowOf(mapping);
    const double xMin = ToDouble(set.xMin), xMax = ToDouble(set.xMax);
    const double boxWidth = ToDouble(frame.boxWidth), boxHeight = ToDouble(frame.boxHeight);
    // A set from a damaged file may have no points, or steps that never pass
    // xMax: it traces nothing. A range upside down ends after its first
    // sample, at xMin, whatever the sign of the step.
    const bool ends = xMin > xMax || (xMax > xMin && set.pointCount > 0);
    int samples = 0;
    ProgressBar bar;
    const model::PreparedCurve curve = model::PrepareCurve(set, which);
    if (set.pointCount != 0 && ends) {
        const double baseStep = (xMax - xMin) / set.pointCount;
        double step = baseStep;
        double x = xMin - step, previousX = x;
        double y = 0, previousY = 0;
        bool previousDefined = true;  // the value before the first counts as defined
        FramePoint current, previous;
        bool first = true;
        do {
            const double next = x + step;
            if (next == x || std::isnan(next)) break;  // a step that no longer moves x
            x = next;
            ++samples;
            const model::Value value = model::EvaluateCurve(x, curve);
            y = value.value_or(kNoValueStepValue);
            if (value) {
                PlotSegment(mapping, set, x, previousX, y, previousY, current, previous, first,
                            bar);
            } else if (!previousDefined) {
                DrawProgress(mapping, set, bar, x, x);  // a dot of the bar, no point of the curve
            }
            double slope = 1;
            if (!first) {
                slope = Ratio(std::fabs(y - previousY) * Ratio(boxHeight, w.yMax - w.yMin),
                              std::fabs(x - previousX) * Ratio(boxWidth, w.xMax - w.xMin));
            }
            previousX = x;
            previousY = y;
            previousDefined = value.has_value();
            first = !previousDefined;
            step = AdaptiveStep(set, baseStep, y, slope);
        } while (!(x > xMax) && !platform::KeyPressed());
    }
    EraseProgressBar(bar);
    platform::SetColor(platform::kBlack);
    return samples;
}

}  // namespace plot

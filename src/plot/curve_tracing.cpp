#include "plot/curve_tracing.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "graphics/frame_primitives.hpp"
#include "graphics/function_colour.hpp"
#include "model/numeric_helpers.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/keyboard.hpp"

namespace plot {
namespace {

using model::ToDouble;

constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

struct Window {
    double xMin, xMax, yMin, yMax;
};

Window WindowOf(const model::FrameMapping& mapping) {
    return {mapping.windowXMin, mapping.windowXMax, mapping.windowYMin, mapping.windowYMax};
}

Window WindowOf(const model::CalibrationRecord& frame) { return WindowOf(model::MappingOf(frame)); }

// The row of the progress bar, below the box.
double ProgressRow(const Window& w) { return w.yMin - 0.07 * (w.yMax - w.yMin); }

// A sample without a value steers the step as the six-byte real nearest
// 999.999 (far outside most value ranges), so the samples of every defined
// stretch fall where the plot's pictures have them; it is never drawn.
constexpr double kNoValueStepValue = static_cast<double>(0xF9FFEF9DB2LL) / 0x1p30;

// a / b, with a zero divisor giving no number instead of a fault.
double Ratio(double a, double b) { return b == 0 ? kNoNumber : a / b; }

double MapXToFrame(const Window& w, const model::FunctionSet& set, double x) {
    const double xMin = ToDouble(set.xMin), xMax = ToDouble(set.xMax);
    return w.xMin + (x - xMin) * Ratio(w.xMax - w.xMin, xMax - xMin);
}

}  // namespace

double MapXToFrame(const model::CalibrationRecord& frame, const model::FunctionSet& set, double x) {
    return MapXToFrame(WindowOf(frame), set, x);
}

namespace {

// The step for a value farther out than `farOut` (three value ranges) or
// on a slope of this steepness.
double StepFor(double farOut, double baseStep, double y, double slope) {
    double step = baseStep;
    if (slope < 0.5) step = baseStep;
    if (0.5 < slope && slope < 2) step = baseStep / 4;
    if (2 < slope && slope < 4) step = baseStep / 8;
    if (4 < slope && slope < 8) step = baseStep / 16;
    if (slope > 8) step = baseStep / 32;
    if (std::fabs(y) > farOut) step = baseStep / 8;
    return step;
}

double FarOut(const model::FunctionSet& set) {
    return 3 * (ToDouble(set.yMax) - ToDouble(set.yMin));
}

}  // namespace

double AdaptiveStep(const model::FunctionSet& set, double baseStep, double y, double slope) {
    return StepFor(FarOut(set), baseStep, y, slope);
}

namespace {

// The frame's x of the bar at sample x: MapXToFrame's steps, with its range
// and ratio taken once per curve.
double BarX(const CurveTracer& t, double x) {
    return t.set.coordMode == 'P' ? t.mapping.windowXMin + (x - t.barXMin) * t.barXRatio : x;
}

// The bar's pixel column at sample x on a frame not turned: FramePixel's
// own steps, the row mapped once.
int BarColumn(const CurveTracer& t, double x) {
    return platform::ToPixel(model::WorldToScreen(BarX(t, x), 'x', t.mapping));
}

// The pixel of the bar at sample x; the end a piece shares with the piece
// before is mapped once.
bool BarPixel(CurveTracer& t, double x, BarEnd& end) {
    if (t.lastEnd.known && t.lastEnd.x == x) {
        end = t.lastEnd;
        return true;
    }
    if (!t.barMaps) return false;
    end.x = x;
    end.known = true;
    if (t.mapping.rotationDeg == 0) {
        end.px = BarColumn(t, x);
        end.py = t.barRow;
    } else {
        // barMaps says the frame maps, so there is a pixel.
        const graphics::Pixel pixel = *graphics::FramePixel(t.mapping, BarX(t, x),
                                                            ProgressRow(WindowOf(t.mapping)));
        end.px = pixel.x;
        end.py = pixel.y;
    }
    return true;
}

// Paints the pixels from `from` to `to` of the bar's row that the bar has not
// covered yet, keeping what each showed. A covered pixel needs no second
// coat: while a curve is traced only its own colour is painted.
void CoverRow(ProgressBar& bar, int from, int to) {
    for (int px = from; px <= to;) {
        if (bar.under[static_cast<std::size_t>(px)] != ProgressBar::kUncovered) {
            ++px;
            continue;
        }
        const int start = px;
        for (; px <= to && bar.under[static_cast<std::size_t>(px)] == ProgressBar::kUncovered;
             ++px) {
            bar.under[static_cast<std::size_t>(px)] = static_cast<std::int8_t>(
                platform::GetPixel(px, bar.row));
        }
        platform::Line(start, bar.row, px - 1, bar.row);
    }
}

// The piece of bar from x to the previous x, as FrameLine would draw it: the
// plot frame is never turned, so the piece lies on one pixel row.
void DrawProgress(CurveTracer& t, double x, double previousX) {
    if (t.set.coordMode != 'R' && t.set.coordMode != 'P') return;
    // Most samples fall on the column of the piece before, on the bar's row
    // already under way: that column is covered, or off the screen, so
    // there is nothing to paint.
    if (t.barMaps && t.mapping.rotationDeg == 0 && t.bar.row == t.barRow && t.lastEnd.known &&
        t.lastEnd.x == previousX) {
        const int px = BarColumn(t, x);
        if (px == t.lastEnd.px &&
            (px < 0 || px >= platform::kScreenWidth ||
             t.bar.under[static_cast<std::size_t>(px)] != ProgressBar::kUncovered)) {
            t.lastEnd.x = x;
            return;
        }
    }
    BarEnd here, before;
    if (!BarPixel(t, previousX, before)) return;
    if (!BarPixel(t, x, here)) return;
    t.lastEnd = here;
    ProgressBar& bar = t.bar;
    const int y = here.py;
    if (y == before.py && y >= 0 && y < platform::kScreenHeight && (bar.row < 0 || bar.row == y)) {
        bar.row = y;
        CoverRow(bar, std::max(std::min(here.px, before.px), 0),
                 std::min(std::max(here.px, before.px), platform::kScreenWidth - 1));
        return;
    }
    platform::Line(here.px, here.py, before.px, before.py);
}

// The sample's piece of curve, joined to the sample before unless it is the
// first of a stretch, and its piece of bar.
void DrawSegment(CurveTracer& t, double x, double y) {
    if (t.set.coordMode == 'R') {
        if (t.first) {
            t.previousX = x;
            t.previousY = y;
        }
        graphics::FrameLineInside(t.mapping, x, y, t.previousX, t.previousY);
        DrawProgress(t, x, t.previousX);
    } else if (t.set.coordMode == 'P') {
        const platform::Point current = model::PolarToRect(x, y, 0, 0);
        if (t.first) {
            t.previousX = x;
            t.previousY = y;
            t.previousPoint = current;
        }
        DrawProgress(t, x, t.previousX);
        const double radius = t.mapping.windowYMax;
        if (std::fabs(y) <= radius && std::fabs(t.previousY) <= radius) {
            graphics::FrameLineInside(t.mapping, current.x, current.y, t.previousPoint.x,
                                      t.previousPoint.y);
        }
        t.previousPoint = current;
    }
}

}  // namespace

CurveTracer StartTrace(const model::CalibrationRecord& frame, const model::FunctionSet& set) {
    CurveTracer t{.mapping = model::MappingOf(frame), .set = set};
    const Window w = WindowOf(t.mapping);
    if (set.pointCount != 0)
        t.baseStep = (ToDouble(set.xMax) - ToDouble(set.xMin)) / set.pointCount;
    t.xScale = Ratio(ToDouble(frame.boxWidth), w.xMax - w.xMin);
    t.yScale = Ratio(ToDouble(frame.boxHeight), w.yMax - w.yMin);
    t.farOut = FarOut(set);
    t.barXMin = ToDouble(set.xMin);
    t.barXRatio = Ratio(w.xMax - w.xMin, ToDouble(set.xMax) - t.barXMin);
    const std::optional<graphics::Pixel> bar = graphics::FramePixel(t.mapping, 0, ProgressRow(w));
    t.barMaps = bar.has_value();
    if (bar) t.barRow = bar->y;
    return t;
}

double TraceSample(CurveTracer& t, double x, const model::Value& value) {
    const double y = value.value_or(kNoValueStepValue);
    if (value) {
        DrawSegment(t, x, y);
    } else if (!t.previousDefined) {
        DrawProgress(t, x, x);  // a dot of the bar, no point of the curve
    }
    double slope = 1;
    if (!t.first) {
        slope = Ratio(std::fabs(y - t.previousY) * t.yScale, std::fabs(x - t.previousX) * t.xScale);
    }
    t.previousX = x;
    t.previousY = y;
    t.previousDefined = value.has_value();
    t.first = !t.previousDefined;
    return StepFor(t.farOut, t.baseStep, y, slope);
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

namespace {

// Whether the bar goes without a trace: the frame is not turned, so the
// bar is one row, which is on the screen, so its erase puts back all it
// covered; and the row lies clear of every row a curve can reach (the
// window's, with the tolerance of its inside, a thick line and a rounding
// to spare), so nothing painted over the bar is taken away with it.
bool BarLeavesNoTrace(const CurveTracer& t) {
    if (!t.barMaps || t.mapping.rotationDeg != 0) return false;
    if (t.barRow < 0 || t.barRow >= platform::kScreenHeight) return false;
    const Window w = WindowOf(t.mapping);
    const double tolerance = model::InsideTolerance(t.mapping);
    const std::optional<graphics::Pixel> bottom = graphics::FramePixel(t.mapping, 0,
                                                                       w.yMin - tolerance);
    const std::optional<graphics::Pixel> top = graphics::FramePixel(t.mapping, 0,
                                                                    w.yMax + tolerance);
    if (!bottom || !top) return false;
    const int low = bottom->y, high = top->y;
    constexpr int kSpare = 3;
    return t.barRow < std::min(low, high) - kSpare || t.barRow > std::max(low, high) + kSpare;
}

}  // namespace

int TraceCurve(const model::CalibrationRecord& frame, model::Function which,
               const model::FunctionSet& set, Progress progress) {
    platform::SetColor(graphics::FunctionColour(which));
    const double xMin = ToDouble(set.xMin), xMax = ToDouble(set.xMax);
    // A set from a damaged file may have no points, or steps that never pass
    // xMax: it traces nothing. A range upside down ends after its first
    // sample, at xMin, whatever the sign of the step.
    const bool ends = xMin > xMax || (xMax > xMin && set.pointCount > 0);
    int samples = 0;
    CurveTracer tracer = StartTrace(frame, set);
    if (progress == Progress::Unseen && BarLeavesNoTrace(tracer)) tracer.barMaps = false;
    const model::PreparedCurve curve = model::PrepareCurve(set, which);
    if (set.pointCount != 0 && ends) {
        double step = tracer.baseStep;
        double x = xMin - step;
        do {
            const double next = x + step;
            if (next == x || std::isnan(next)) break;  // a step that no longer moves x
            x = next;
            ++samples;
            step = TraceSample(tracer, x, model::EvaluateCurve(x, curve));
        } while (!(x > xMax) && !platform::KeyPressed());
    }
    EraseProgressBar(tracer.bar);
    platform::SetColor(platform::kBlack);
    return samples;
}

}  // namespace plot

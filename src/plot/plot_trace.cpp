/*
 * Lets a user step along the drawn curves and returns, for each move, the text, tone and pixel
 * place of the point reached. PlotTrace checks the frame and builds the shared state; the function
 * it returns first applies the move to that state and then describes the result. Steps go by pixel
 * column on rectangular plots and by equal parts of the angle range on polar ones. Jumps go to
 * points of interest, which are searched for once and kept.
 */
#include "plot/plot_trace.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/numeric_helpers.hpp"
#include "model/real48.hpp"
#include "platform/graphics_drawing.hpp"
#include "plot/plot_sound.hpp"
#include "plot/pointer_readout.hpp"
#include "plot/points_of_interest.hpp"

namespace plot {
namespace {

using model::Function;
using platform::TraceMove;

// Holds its own copies of frame, set and curve list, so it does not depend on the caller's objects
// staying alive. The x is kept beside the position because a jump may land between two columns.
struct Trace {
    model::CalibrationRecord frame;
    model::FunctionSet set;
    std::vector<Function> curves;
    model::FrameMapping mapping;
    double xMin = 0, xMax = 0;
    int firstColumn = 0;  // a rectangular plot's column of xMin
    int steps = 0;        // positions 0..steps from xMin to xMax
    bool started = false;
    std::size_t curve = 0;
    int position = 0;
    double x = 0;
    std::optional<PointsOfInterest> points;  // found at the first jump
    std::optional<std::size_t> reached;      // the point a jump reached, while the trace is on it
    std::string note;                        // what the last move could not do
};

bool Polar(const Trace& t) { return t.set.coordMode == 'P'; }

double XAt(const Trace& t, int position) {
    // Both ends return the window's limits exactly, free of any rounding from the pixel
    // arithmetic.
    if (position <= 0) return t.xMin;
    if (position >= t.steps) return t.xMax;
    if (Polar(t)) return t.xMin + (t.xMax - t.xMin) * position / t.steps;
    // Undoes the world-to-screen mapping for a column: with firstColumn 100, offsetX 300 and
    // scaleX 20, position 50 gives (150 - 300) / 20 = -7.5.
    const double x = (t.firstColumn + position - t.mapping.offsetX) / t.mapping.scaleX;
    return std::clamp(x, t.xMin, t.xMax);
}

// The reverse of XAt, to the nearest step. A place that is not finite falls back to the start,
// since it cannot be turned into a pixel.
int PositionOf(const Trace& t, double x) {
    const double at = Polar(t) ? (x - t.xMin) / (t.xMax - t.xMin) * t.steps
                               : model::WorldToScreen(x, 'x', t.mapping) - t.firstColumn;
    if (!std::isfinite(at)) return 0;
    return std::clamp(platform::ToPixel(at), 0, t.steps);
}

// Leaves any point of interest: once the trace has stepped, the text must no longer describe the
// point a jump had reached.
void GoTo(Trace& t, int position) {
    t.position = std::clamp(position, 0, t.steps);
    t.x = XAt(t, t.position);
    t.reached.reset();
}

// The point of interest a jump goes to from where the trace is, if any.
std::optional<std::size_t> JumpTarget(const Trace& t, TraceMove move) {
    // The points must have been found already, and the searches below count on them being in
    // ascending x.
    const std::vector<PointOfInterest>& points = t.points->points;
    if (points.empty()) return std::nullopt;
    if (move == TraceMove::NextPoint) {
        // From a reached point the jump goes by index, not by x, so that two points at the same x,
        // such as a crossing on two curves, are both visited.
        if (t.reached) {
            if (*t.reached + 1 < points.size()) return *t.reached + 1;
            return std::nullopt;
        }
        // Before the first move has finished, a point exactly at the starting x counts too;
        // afterwards only points strictly beyond it do.
        for (std::size_t i = 0; i < points.size(); ++i)
            if (points[i].x > t.x || (!t.started && points[i].x >= t.x)) return i;
        return std::nullopt;
    }
    if (t.reached) {
        if (*t.reached > 0) return *t.reached - 1;
        return std::nullopt;
    }
    for (std::size_t i = points.size(); i-- > 0;)
        if (points[i].x < t.x || (!t.started && points[i].x <= t.x)) return i;
    return std::nullopt;
}

void Jump(Trace& t, TraceMove move) {
    if (Polar(t)) {
        t.note = "Points of interest are found on rectangular plots only.";
        return;
    }
    // The search runs at the first jump only; its result stays valid because the trace's frame,
    // set and curves do not change.
    if (!t.points) t.points = FindPointsOfInterest(t.frame, t.set, t.curves);
    const std::optional<std::size_t> target = JumpTarget(t, move);
    if (!target) {
        t.note = move == TraceMove::NextPoint ? "No point of interest further right."
                                              : "No point of interest further left.";
        return;
    }
    const PointOfInterest& point = t.points->points[*target];
    const Function on = point.curve == InterestCurve::G   ? Function::G
                        : point.curve == InterestCurve::H ? Function::H
                                                          : Function::F;
    // The trace switches to the curve the point belongs to, or stays on its present curve if that
    // one was not drawn.
    const auto found = std::find(t.curves.begin(), t.curves.end(), on);
    if (found != t.curves.end()) t.curve = static_cast<std::size_t>(found - t.curves.begin());
    t.x = point.x;
    // The nearest column is stored while x stays exact, so a later Left or Right continues from
    // the column beside the point.
    t.position = PositionOf(t, point.x);
    t.reached = *target;
}

void Move(Trace& t, TraceMove move) {
    t.note.clear();
    const bool jump = move == TraceMove::NextPoint || move == TraceMove::PreviousPoint;
    // The first move only places the trace: at the right end for End, otherwise at the left end,
    // from where a jump goes on. The started flag is set after Jump because JumpTarget still reads
    // it.
    if (!t.started) {
        GoTo(t, move == TraceMove::End ? t.steps : 0);
        if (jump) Jump(t, move);
        t.started = true;
        return;
    }
    const std::size_t count = t.curves.size();
    switch (move) {
        case TraceMove::Left: GoTo(t, t.position - 1); break;
        case TraceMove::Right: GoTo(t, t.position + 1); break;
        case TraceMove::Start: GoTo(t, 0); break;
        case TraceMove::End: GoTo(t, t.steps); break;
        case TraceMove::PreviousCurve:
            // Adding the count first keeps the unsigned index from wrapping below zero: with three
            // curves, 0 becomes (0 + 3 - 1) % 3 = 2. The list is never empty, as PlotTrace refuses
            // that.
            t.curve = (t.curve + count - 1) % count;
            t.reached.reset();
            break;
        case TraceMove::NextCurve:
            t.curve = (t.curve + 1) % count;
            t.reached.reset();
            break;
        case TraceMove::PreviousPoint:
        case TraceMove::NextPoint: Jump(t, move); break;
    }
}

platform::TracePoint PointOf(const Trace& t) {
    // The distance one step or pixel covers sets how finely numbers are shown; at 20 pixels per
    // unit a pixel is 0.05 wide.
    const double spanX = Polar(t) ? (t.xMax - t.xMin) / t.steps : 1 / std::fabs(t.mapping.scaleX);
    const double spanY = 1 / std::fabs(t.mapping.scaleY);
    const Function which = t.curves[t.curve];
    // A jump's x with the digits its place is known to, a window's end as
    // the file holds it; a step's as the pointer shows a pixel's, the values
    // read at the x shown.
    const bool atEnd = t.position == 0 || t.position == t.steps;
    PointOfInterest end;
    // Low and high bounds equal to x mark the window's end as exactly known.
    end.x = end.xLow = end.xHigh = t.x;
    std::string xText = t.reached ? PointXText(t.points->points[*t.reached])
                        : atEnd   ? PointXText(end)
                                  : ReadoutNumber(t.x, spanX);
    double x = t.x;
    if (!t.reached && !atEnd) {
        // Read back from the text so that the value, the tone and the marked place all belong to
        // the x the user sees; unreadable text keeps the unrounded x.
        const double shown = ShownXOf(xText);
        if (!std::isnan(shown)) x = shown;
    }
    const model::Value value = CurveValue(t.set, which, x);
    // Two lines, as the pointer's: the curve traced and the point, then the
    // curves' values there, or what a jump reached, or why it did not move.
    platform::TracePoint point;
    point.lines.push_back(FunctionName(which) + ": " + (Polar(t) ? "angle = " : "x = ") + xText +
                          (Polar(t) ? "  r = " : "  y = ") + ValueText(value, spanY));
    if (!t.note.empty()) {
        point.lines.push_back(t.note);
    } else if (t.reached) {
        point.lines.push_back(PointSentence(t.points->points[*t.reached]));
    } else {
        point.lines.push_back(CurveValuesLine(t.set, t.curves, x, spanY));
    }
    point.tone = ForHost(TracePointSound(t.set, which, x));
    if (Polar(t)) {
        // An undefined value or one beyond the polar radius gets no place on the screen, though
        // its text and tone are still returned.
        if (value && std::fabs(*value) <= t.mapping.windowYMax) {
            const platform::Point at = model::PolarToRect(x, *value, 0, 0);
            point.x = platform::ToPixel(model::WorldToScreen(at.x, 'x', t.mapping));
            point.y = platform::ToPixel(model::WorldToScreen(at.y, 'y', t.mapping));
        }
        return point;
    }
    // The column is given even where the curve is undefined or outside the window; only the row is
    // then left unset.
    point.x = platform::ToPixel(model::WorldToScreen(x, 'x', t.mapping));
    if (value && model::InsideWindow(t.mapping, x, *value))
        point.y = platform::ToPixel(model::WorldToScreen(*value, 'y', t.mapping));
    return point;
}

}  // namespace

std::function<platform::TracePoint(platform::TraceMove)> PlotTrace(
    const model::CalibrationRecord& frame, const model::FunctionSet& set,
    std::span<const model::Function> drawn) {
    // Shared ownership lets the returned function be copied: all copies move the same trace, and
    // the state lives as long as the last of them.
    auto trace = std::make_shared<Trace>();
    trace->frame = frame;
    trace->set = set;
    trace->curves.assign(drawn.begin(), drawn.end());
    trace->mapping = model::MappingOf(frame);
    trace->xMin = model::ToDouble(set.xMin);
    trace->xMax = model::ToDouble(set.xMax);
    const model::FrameMapping& m = trace->mapping;
    // A frame that maps nothing, a window upside down or no curve: no trace.
    if (trace->curves.empty() || !(trace->xMin < trace->xMax) || m.scaleX == 0 || m.scaleY == 0 ||
        !std::isfinite(m.scaleX) || !std::isfinite(m.scaleY) ||
        (set.coordMode != 'R' && set.coordMode != 'P')) {
        // An empty function tells the caller that there is nothing to trace; it must be tested
        // before it is called.
        return {};
    }
    if (set.coordMode == 'P') {
        trace->steps = kPolarTraceSteps;
    } else {
        trace->firstColumn = platform::ToPixel(model::WorldToScreen(trace->xMin, 'x', m));
        // At least one step, even if both limits fall on the same column, so that start and end
        // remain separate positions. Columns 100 to 500 give 400 steps.
        trace->steps = std::max(
            1, platform::ToPixel(model::WorldToScreen(trace->xMax, 'x', m)) - trace->firstColumn);
    }
    return [trace](platform::TraceMove move) {
        Move(*trace, move);
        return PointOf(*trace);
    };
}

}  // namespace plot

#include "plot/axes_and_grid.hpp"

#include <cmath>
#include <cstdio>

#include "graphics/frame_primitives.hpp"
#include "model/numeric_helpers.hpp"
#include "platform/drawing_recorder.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/keyboard.hpp"

namespace plot {
namespace {

using model::IsBetween;
using model::ToDouble;

constexpr int kFirstStep = -21;
constexpr int kLastStep = 21;
constexpr int kRays = 8;
constexpr int kUnlabelledRay = 6;  // the ray of angle 0 needs no pi bar

// The pi bar: a line over the top of the "n" of a centred angle label,
// reaching one pixel past each leg. In pixels from the label's anchor,
// measured on the small stroked font at scale 1; the font is proportional, so
// the "n" stands elsewhere in each label.
struct PiBar {
    int from, to;
};
constexpr PiBar kPiBars[] = {{-7, -1}, {-6, -1}, {-5, 0}, {-6, -1},
                             {-6, -1}, {-6, -1}, {0, 0},  {-7, -1}};
constexpr int kPiBarRow = -1;

struct Window {
    double xMin, yMin, xMax, yMax;
};

Window WindowOf(const model::CalibrationRecord& frame) {
    return {ToDouble(frame.windowXMin), ToDouble(frame.windowYMin), ToDouble(frame.windowXMax),
            ToDouble(frame.windowYMax)};
}

double StepOf(int n) { return std::pow(10.0, n); }

// An edge typed as a tick value is stored a hair inside it (six-byte reals
// keep 40 bits, truncated): such a tick still belongs to the window.
bool IsEdge(double v, double edge) { return std::fabs(v - edge) <= std::fabs(edge) * 0x1p-38; }

bool InsideAxis(double lo, double v, double hi) {
    return IsBetween(lo, v, hi) || IsEdge(v, lo) || IsEdge(v, hi);
}

// Walks the ticks (m, j) whose stretch reaches into lo..hi, as long as no key
// waits; the key itself stays in the buffer for the plot screen.
template <typename DrawTick>
void ForEachTick(double lo, double hi, int n, DrawTick drawTick) {
    for (int m = kFirstStep; m <= kLastStep; ++m) {
        if (platform::KeyPressed()) continue;
        if (!InsideAxis(lo, TickValue(lo, hi, n, m + 1, 0), hi) &&
            !InsideAxis(lo, TickValue(lo, hi, n, m - 1, 0), hi)) {
            continue;
        }
        for (int j = 0; j <= 9; ++j) {
            if (platform::KeyPressed()) continue;
            const double v = TickValue(lo, hi, n, m, j);
            if (InsideAxis(lo, v, hi)) drawTick(v, m, j);
        }
    }
}

}  // namespace

int TickExponent(double span) {
    const double half = std::fabs(span) / 2;
    // A span of nothing has no logarithm (and Log10's console message would
    // stop the drawing to wait for a key).
    if (!(half > 0) || !std::isfinite(half)) return 0;
    // log10 itself, which is exact at powers of ten where ln / ln 10 can miss
    // by an ulp: half a span of 2000 is 10^3, not 10^2.999...
    const double t = std::log10(half);
    const double whole = std::trunc(t);
    return static_cast<int>(t >= 0 ? whole : whole - 1);
}

double TickValue(double lo, double hi, int n, int m, int j) {
    const double step = StepOf(n);
    const double q = std::trunc(lo / step) + (lo > hi ? 1 : 0);
    return ((q + m) + 0.1 * j) * step;
}

AxisBounds AxisRange(const model::CalibrationRecord& frame, char axis) {
    const Window w = WindowOf(frame);
    if (axis == 'x') return {w.xMin, w.xMax, TickExponent(w.xMax - w.xMin)};
    return {w.yMin, w.yMax, TickExponent(w.yMax - w.yMin)};
}

bool SpanLeadsWithOne(const model::CalibrationRecord& frame) {
    const Window window = WindowOf(frame);
    double w = window.xMax - window.xMin;
    // A width that is not positive would never grow past 1.
    if (!(w > 0) || !std::isfinite(w)) return false;
    while (w < 1) w = 10 * w;
    const double l = std::log10(w);  // exact for 10, 100, 1000, ...
    return std::fabs(l - std::trunc(l)) < 0.30103;
}

std::string LabelText(double v, int n) {
    const int decimals = n >= 0 ? 0 : -n;
    if (v == 0) v = 0;  // no "-0"
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, v);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", decimals, v);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void DrawAxesOrGrid(const model::CalibrationRecord& frame, graphics::TextStyle style, char mode,
                    int colour) {
    if (mode == 'R') {
        DrawRectAxis(frame, style, 'x', colour, platform::kNormalWidth);
        DrawRectAxis(frame, style, 'y', colour, platform::kNormalWidth);
    } else if (mode == 'P') {
        DrawPolarGrid(frame, style, colour);
    }
}

void DrawRectAxis(const model::CalibrationRecord& frame, graphics::TextStyle style, char axis,
                  int colour, int thickness) {
    const Window w = WindowOf(frame);
    graphics::FrameRectangle(frame, w.xMin, w.yMin, w.xMax, w.yMax, colour, thickness);
    const AxisBounds range = AxisRange(frame, axis);
    ForEachTick(range.lo, range.hi, range.n, [&](double v, int m, int j) {
        DrawRectTick(frame, style, axis, v, range.n, m, j);
    });
    style.horizJustify = 0;
    style.vertJustify = 1;
    graphics::FrameText(frame, style, w.xMax + 0.02 * (w.xMax - w.xMin), w.yMin, "X");
}

void DrawRectTick(const model::CalibrationRecord& frame, const graphics::TextStyle& style,
                  char axis, double v, int n, int m, int j) {
    const Window w = WindowOf(frame);
    if (axis == 'x') {
        const double len = 0.01 * (w.yMax - w.yMin) * (j == 5 ? 2 : 1);
        graphics::FrameLine(frame, v, w.yMin, v, w.yMin + len);
        graphics::FrameLine(frame, v, w.yMax, v, w.yMax - len);
        if (j != 0) return;
        graphics::FrameLine(frame, v, w.yMin, v, w.yMax);
        // A span of 10 to 19 steps would crowd its labels: every other one
        // goes, the odd m. An edge tick just outside the stored edge has
        // m = -1, which is odd too, so it keeps clear of the y labels.
        if (v == 0 || !(m % 2 != 0 && SpanLeadsWithOne(frame))) {
            DrawRectTickLabel(frame, style, axis, v, n);
        }
        return;
    }
    const double len = 0.006 * (w.xMax - w.xMin) * (j == 5 ? 2 : 1);
    graphics::FrameLine(frame, w.xMin, v, w.xMin + len, v);
    graphics::FrameLine(frame, w.xMax, v, w.xMax - len, v);
    if (j != 0) return;
    graphics::FrameLine(frame, w.xMin, v, w.xMax, v);
    DrawRectTickLabel(frame, style, axis, v, n);
}

void DrawRectTickLabel(const model::CalibrationRecord& frame, graphics::TextStyle style, char axis,
                       double v, int n) {
    const Window w = WindowOf(frame);
    std::string text = LabelText(v, n);
    if (axis == 'x') {
        style.horizJustify = 1;
        style.vertJustify = 2;
        graphics::FrameText(frame, style, v, w.yMin - 0.01 * (w.yMax - w.yMin), text);
        return;
    }
    text += " ";
    style.horizJustify = 2;
    style.vertJustify = 1;
    graphics::FrameText(frame, style, w.xMin, v, text);
}

void DrawPolarGrid(const model::CalibrationRecord& frame, graphics::TextStyle style, int colour) {
    style.horizJustify = 1;
    style.vertJustify = 1;
    const double radius = ToDouble(frame.windowYMax);
    const int n = TickExponent(radius - 0);
    ForEachTick(0, radius, n,
                [&](double r, int m, int j) { DrawPolarTick(frame, style, r, n, m, j, colour); });
}

void DrawPolarTick(model::CalibrationRecord frame, const graphics::TextStyle& style, double r,
                   int n, int m, int j, int colour) {
    const Window w = WindowOf(frame);
    const double len = 0.0035 * (w.yMax - w.yMin) * (j == 5 ? 2 : 1);
    for (int i = 0; i < kRays; ++i) {
        frame.rotationDeg = model::ToReal48(45.0 * i);
        model::UpdateScreenTransform(frame);
        if (m == 0 && j == 0) DrawAngleLabel(frame, style, i);
        if (i != 0) graphics::FrameLine(frame, -len / 2, r, len / 2, r);
        if (j == 0 && i == 0 && r != 0) {
            // The gap at the top is about as long on every circle.
            const double k = std::round(5 * w.yMax / r);
            graphics::FrameArc(frame, 0, 0, r, 90, 0, 90 + k, 450 - k, 72, colour,
                               platform::kNormalWidth);
            DrawRadiusLabel(frame, style, r, n);
        }
    }
}

void DrawRadiusLabel(const model::CalibrationRecord& frame, const graphics::TextStyle& style,
                     double r, int n) {
    graphics::TextStyle centred = style;
    centred.horizJustify = 1;
    centred.vertJustify = 1;
    graphics::FrameText(frame, centred, r, 0, LabelText(r, n));
}

void DrawAngleLabel(const model::CalibrationRecord& frame, const graphics::TextStyle& style,
                    int i) {
    static constexpr const char* kTexts[kRays] = {" n/2", "3n/4", " n  ", "5n/4",
                                                  "3n/2", "7n/4", " 0  ", " n/4"};
    // The "n" under its bar is pi (0xE3 in the screen's code page).
    static constexpr const char* kReadings[kRays] = {" \xE3/2", "3\xE3/4", " \xE3  ", "5\xE3/4",
                                                     "3\xE3/2", "7\xE3/4", " 0  ",    " \xE3/4"};
    if (i < 0 || i >= kRays) return;
    graphics::TextStyle centred = style;
    centred.horizJustify = 1;
    centred.vertJustify = 1;
    const double y = 1.07 * ToDouble(frame.windowYMax);
    graphics::FrameText(frame, centred, 0, y, kTexts[i]);
    platform::RetellLastText(kTexts[i], kReadings[i]);
    if (i == kUnlabelledRay) return;
    const platform::Point at = model::WorldToScreenRotated(0, y, frame);
    const int x = platform::ToPixel(at.x);
    const int row = platform::ToPixel(at.y);
    platform::Line(x + kPiBars[i].from, row + kPiBarRow, x + kPiBars[i].to, row + kPiBarRow);
    platform::RetellLastShapeAsLetter();
}

}  // namespace plot

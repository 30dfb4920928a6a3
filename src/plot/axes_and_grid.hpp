#pragma once
// The coordinate reference drawn before a curve: a tick-marked box with grid
// lines and labels (rectangular), or circles, rulers and angle labels (polar).
// Tick (m, j) of an axis is ((q + m) + j / 10) * 10^n: j = 0 major, 5 half-way.
#include <string>

#include "graphics/text_style.hpp"
#include "model/calibration_record.hpp"

namespace plot {

// mode 'R' rectangular axes, 'P' polar grid; any other mode draws nothing.
// A waiting key (left in the buffer) stops the ticks, grid lines and labels.
void DrawAxesOrGrid(const model::CalibrationRecord& frame, graphics::TextStyle style, char mode,
                    int colour);

void DrawRectAxis(const model::CalibrationRecord& frame, graphics::TextStyle style, char axis,
                  int colour, int thickness);
void DrawRectTick(const model::CalibrationRecord& frame, const graphics::TextStyle& style,
                  char axis, double v, int n, int m, int j);
void DrawRectTickLabel(const model::CalibrationRecord& frame, graphics::TextStyle style, char axis,
                       double v, int n);

void DrawPolarGrid(const model::CalibrationRecord& frame, graphics::TextStyle style, int colour);
void DrawPolarTick(model::CalibrationRecord frame, const graphics::TextStyle& style, double r,
                   int n, int m, int j, int colour);
void DrawRadiusLabel(const model::CalibrationRecord& frame, const graphics::TextStyle& style,
                     double r, int n);
// The frame already turned by 45 * i degrees: ray i, counted from straight up.
void DrawAngleLabel(const model::CalibrationRecord& frame, const graphics::TextStyle& style, int i);

struct AxisBounds {
    double lo = 0;
    double hi = 0;
    int n = 0;
};
// 'x' the window's x range, anything else its y range.
AxisBounds AxisRange(const model::CalibrationRecord& frame, char axis);

// n with 10^n <= |span| / 2 < 10^(n+1). A span of zero (or one too small or
// too large to take a logarithm of) gives 0.
int TickExponent(double span);
double TickValue(double lo, double hi, int n, int m, int j);
// The first significant digit of the window's width is 1; false for a width
// that is not positive.
bool SpanLeadsWithOne(const model::CalibrationRecord& frame);

// Fixed point with -n decimals (none when n >= 0).
std::string LabelText(double v, int n);

}  // namespace plot

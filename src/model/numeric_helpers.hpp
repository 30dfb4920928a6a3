#pragma once
// Real-valued helpers shared by evaluation and drawing: the power and the
// decimal logarithm with their console messages, the rotating world-to-pixel
// mapping, and plane geometry. All arithmetic is in double; nothing is kept
// between calls.
#include "model/calibration_record.hpp"
#include "platform/point.hpp"

namespace model {

// The six-byte real nearest 3.1415926536 (bytes 82 24 A2 DA 0F 49), the pi
// of every angle the program computes.
inline constexpr double kPi = static_cast<double>(0xC90FDAA224LL) / 0x1p38;

// base^power as exp(power * ln base); 0 for a base of 0, whatever the power.
// A negative base writes its message on the console, waits for the enter key
// and gives 0. Not range-checked: a caller that needs a six-byte real checks
// the result (it may be infinite).
double BtoP(double base, double power);

// ln(value) / ln(10). A value not above 0 writes its message, waits for the
// enter key and gives 0.
double Log10(double value);

// BtoP of a base not below 0 and Log10 of a value above 0: the same values,
// for callers that rule the messages out. A curve's evaluation then never
// reaches the console, so nothing it calls can wait for a key (the web page
// pays for every function that can).
double NonNegativeBtoP(double base, double power);
double PositiveLog10(double value);

// A point as angle (radians) and radius about some origin.
struct PolarPoint {
    double angle = 0;
    double radius = 0;
};

// Angle and radius of the point about the origin. The angle is fixed only up
// to a whole turn; callers use it through its sine and cosine.
PolarPoint ToPolar(double originX, double originY, double pointX, double pointY);

// Rotates the point about the centre, counter-clockwise (y up) for positive degrees.
platform::Point RotateAbout(double degrees, double pointX, double pointY, double centreX,
                            double centreY);
// The same turn for drawing, without ToPolar's fixed 0.00001: a point counts
// as straight above or below the centre when it lies within 0.00001 of its
// height from that line, so a small figure turns as a large one scaled, and
// a large one as RotateAbout turns it.
platform::Point TurnAbout(double degrees, double pointX, double pointY, double centreX,
                          double centreY);

// Pixel position (not rounded) of a world point, the frame's rotation applied
// about the centre of its window.
platform::Point WorldToScreenRotated(double worldX, double worldY, const CalibrationRecord& frame);
platform::Point WorldToScreenRotated(double worldX, double worldY, const FrameMapping& mapping);

// a <= value <= b with the bounds in either order.
bool IsBetween(double a, double value, double b);

// The point lies in the frame's window, widened on all sides by a millionth
// of the x span.
bool InsideWindow(const CalibrationRecord& frame, double worldX, double worldY);
bool InsideWindow(const FrameMapping& mapping, double worldX, double worldY);
// How far outside the window a point still counts as inside, either way.
double InsideTolerance(const FrameMapping& mapping);

platform::Point PolarToRect(double angle, double radius, double centreX, double centreY);

// Elliptic coordinates (u, v) with foci at +-a on the x axis.
platform::Point EllipticToRect(double a, double u, double v);

}  // namespace model

#pragma once
// Real-valued helpers shared by evaluation and drawing: the power and the
// decimal logarithm with their console messages, the rotating world-to-pixel
// mapping, and plane geometry. All arithmetic is in double; nothing is kept
// between calls.
#include "model/calibration_record.hpp"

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

// Angle and radius of the point about the origin. The angle is fixed only up
// to a whole turn; callers use it through its sine and cosine.
void ToPolar(double& angle, double& radius, double originX, double originY, double pointX,
             double pointY);

// Rotates the point about the centre, counter-clockwise (y up) for positive degrees.
void RotateAbout(double& newX, double& newY, double degrees, double pointX, double pointY,
                 double centreX, double centreY);
// The same turn for drawing, without ToPolar's fixed 0.00001: a point counts
// as straight above or below the centre when it lies within 0.00001 of its
// height from that line, so a small figure turns as a large one scaled, and
// a large one as RotateAbout turns it.
void TurnAbout(double& newX, double& newY, double degrees, double pointX, double pointY,
               double centreX, double centreY);

// Pixel position (not rounded) of a world point, the frame's rotation applied
// about the centre of its window.
void WorldToScreenRotated(double& pixelX, double& pixelY, double worldX, double worldY,
                          const CalibrationRecord& frame);
void WorldToScreenRotated(double& pixelX, double& pixelY, double worldX, double worldY,
                          const FrameMapping& mapping);

// a <= value <= b with the bounds in either order.
bool IsBetween(double a, double value, double b);

// The point lies in the frame's window, widened on all sides by a millionth
// of the x span.
bool InsideWindow(const CalibrationRecord& frame, double worldX, double worldY);
bool InsideWindow(const FrameMapping& mapping, double worldX, double worldY);
// How far outside the window a point still counts as inside, either way.
double InsideTolerance(const FrameMapping& mapping);

void PolarToRect(double angle, double radius, double centreX, double centreY, double& x, double& y);

// Elliptic coordinates (u, v) with foci at +-a on the x axis.
void EllipticToRect(double a, double u, double v, double& x, double& y);

}  // namespace model

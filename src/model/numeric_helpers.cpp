#include "model/numeric_helpers.hpp"

#include <cmath>

#include "platform/text_console.hpp"

namespace model {

namespace {

// The message stays on screen until the user has read it; the program goes on.
void ReportAndWait(const char* message) {
    platform::WriteLine(message);
    platform::ReadLine();
}

}  // namespace

double NonNegativeBtoP(double base, double power) {
    return base == 0 ? 0.0 : std::exp(power * std::log(base));
}

double PositiveLog10(double value) { return std::log(value) / std::log(10.0); }

double BtoP(double base, double power) {
    if (base < 0) {
        ReportAndWait("A base value < 0 was passed to function, BtoP.");
        return 0.0;
    }
    return NonNegativeBtoP(base, power);
}

double Log10(double value) {
    if (value <= 0) {
        ReportAndWait("A value < or = to 0 was passed to function, Log10.");
        return 0.0;
    }
    return PositiveLog10(value);
}

namespace {

// ToPolar, with the vertical branch taken up to |dx| <= vertical.
PolarPoint PolarOf(double dx, double dy, double vertical) {
    if (std::fabs(dx) > vertical) {
        // atan keeps |a0| below pi/2, so cos(a0) is never 0.
        const double a0 = std::atan(dy / dx);
        const double radius = std::fabs(dx / std::cos(a0));
        if (dx > 0) return {a0, radius};
        return {dy >= 0 ? a0 - kPi : a0 + kPi, radius};
    }
    return {dy >= 0 ? kPi / 2 : (kPi / 2) * 3, std::fabs(dy)};
}

// The point turned about the centre, through PolarOf.
platform::Point Turn(double degrees, double dx, double dy, double centreX, double centreY,
                     double vertical) {
    const double r = (degrees / 180) * kPi;
    const PolarPoint polar = PolarOf(dx, dy, vertical);
    const double t = polar.angle + r;
    return {polar.radius * std::cos(t) + centreX, polar.radius * std::sin(t) + centreY};
}

}  // namespace

PolarPoint ToPolar(double originX, double originY, double pointX, double pointY) {
    return PolarOf(pointX - originX, pointY - originY, 0.00001);
}

platform::Point RotateAbout(double degrees, double pointX, double pointY, double centreX,
                            double centreY) {
    return Turn(degrees, pointX - centreX, pointY - centreY, centreX, centreY, 0.00001);
}

platform::Point TurnAbout(double degrees, double pointX, double pointY, double centreX,
                          double centreY) {
    const double dx = pointX - centreX, dy = pointY - centreY;
    // Nearer the vertical than that, the atan branch would lose the radius
    // (cos a0 all but 0); the vertical branch misses it by less.
    return Turn(degrees, dx, dy, centreX, centreY, 0.00001 * std::fabs(dy));
}

platform::Point WorldToScreenRotated(double worldX, double worldY, const CalibrationRecord& frame) {
    return WorldToScreenRotated(worldX, worldY, MappingOf(frame));
}

platform::Point WorldToScreenRotated(double worldX, double worldY, const FrameMapping& mapping) {
    const double degrees = mapping.rotationDeg;
    // Unturned, a point maps as it is: going through polar coordinates would
    // snap points near the centre onto it and distort narrow windows.
    platform::Point turned{worldX, worldY};
    if (degrees != 0) {
        const double mx = (mapping.windowXMax + mapping.windowXMin) / 2;
        const double my = (mapping.windowYMax + mapping.windowYMin) / 2;
        turned = TurnAbout(degrees, worldX, worldY, mx, my);
    }
    return {WorldToScreen(turned.x, 'x', mapping), WorldToScreen(turned.y, 'y', mapping)};
}

bool IsBetween(double a, double value, double b) {
    return (a <= value && value <= b) || (b <= value && value <= a);
}

bool InsideWindow(const CalibrationRecord& frame, double worldX, double worldY) {
    return InsideWindow(MappingOf(frame), worldX, worldY);
}

double InsideTolerance(const FrameMapping& mapping) {
    return (mapping.windowXMax - mapping.windowXMin) * 0.000001;
}

bool InsideWindow(const FrameMapping& mapping, double worldX, double worldY) {
    const double tol = InsideTolerance(mapping);
    return IsBetween(mapping.windowXMin - tol, worldX, mapping.windowXMax + tol) &&
           IsBetween(mapping.windowYMin - tol, worldY, mapping.windowYMax + tol);
}

platform::Point PolarToRect(double angle, double radius, double centreX, double centreY) {
    return {std::cos(angle) * radius + centreX, std::sin(angle) * radius + centreY};
}

platform::Point EllipticToRect(double a, double u, double v) {
    const double up = std::exp(u);
    const double down = std::exp(-u);
    const double sinhU = (up - down) / 2;
    const double coshU = (up + down) / 2;
    return {(a * coshU) * std::cos(v), (a * sinhU) * std::sin(v)};
}

}  // namespace model

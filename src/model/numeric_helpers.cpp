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
void PolarOf(double& angle, double& radius, double dx, double dy, double vertical) {
    if (std::fabs(dx) > vertical) {
        // atan keeps |a0| below pi/2, so cos(a0) is never 0.
        const double a0 = std::atan(dy / dx);
        radius = std::fabs(dx / std::cos(a0));
        if (dx > 0) {
            angle = a0;
        } else if (dy >= 0) {
            angle = a0 - kPi;
        } else {
            angle = a0 + kPi;
        }
    } else {
        radius = std::fabs(dy);
        angle = dy >= 0 ? kPi / 2 : (kPi / 2) * 3;
    }
}

// The point turned about the centre, through PolarOf.
void Turn(double& newX, double& newY, double degrees, double dx, double dy, double centreX,
          double centreY, double vertical) {
    const double r = (degrees / 180) * kPi;
    double angle = 0;
    double radius = 0;
    PolarOf(angle, radius, dx, dy, vertical);
    const double t = angle + r;
    newX = radius * std::cos(t) + centreX;
    newY = radius * std::sin(t) + centreY;
}

}  // namespace

void ToPolar(double& angle, double& radius, double originX, double originY, double pointX,
             double pointY) {
    PolarOf(angle, radius, pointX - originX, pointY - originY, 0.00001);
}

void RotateAbout(double& newX, double& newY, double degrees, double pointX, double pointY,
                 double centreX, double centreY) {
    Turn(newX, newY, degrees, pointX - centreX, pointY - centreY, centreX, centreY, 0.00001);
}

void TurnAbout(double& newX, double& newY, double degrees, double pointX, double pointY,
               double centreX, double centreY) {
    const double dx = pointX - centreX, dy = pointY - centreY;
    // Nearer the vertical than that, the atan branch would lose the radius
    // (cos a0 all but 0); the vertical branch misses it by less.
    Turn(newX, newY, degrees, dx, dy, centreX, centreY, 0.00001 * std::fabs(dy));
}

void WorldToScreenRotated(double& pixelX, double& pixelY, double worldX, double worldY,
                          const CalibrationRecord& frame) {
    WorldToScreenRotated(pixelX, pixelY, worldX, worldY, MappingOf(frame));
}

void WorldToScreenRotated(double& pixelX, double& pixelY, double worldX, double worldY,
                          const FrameMapping& mapping) {
    const double degrees = mapping.rotationDeg;
    // Unturned, a point maps as it is: going through polar coordinates would
    // snap points near the centre onto it and distort narrow windows.
    double rx = worldX;
    double ry = worldY;
    if (degrees != 0) {
        const double mx = (mapping.windowXMax + mapping.windowXMin) / 2;
        const double my = (mapping.windowYMax + mapping.windowYMin) / 2;
        TurnAbout(rx, ry, degrees, worldX, worldY, mx, my);
    }
    pixelX = WorldToScreen(rx, 'x', mapping);
    pixelY = WorldToScreen(ry, 'y', mapping);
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

void PolarToRect(double angle, double radius, double centreX, double centreY, double& x,
                 double& y) {
    x = std::cos(angle) * radius + centreX;
    y = std::sin(angle) * radius + centreY;
}

void EllipticToRect(double a, double u, double v, double& x, double& y) {
    const double up = std::exp(u);
    const double down = std::exp(-u);
    const double sinhU = (up - down) / 2;
    const double coshU = (up + down) / 2;
    x = (a * coshU) * std::cos(v);
    y = (a * sinhU) * std::sin(v);
}

}  // namespace model

#include "graphics/standard_frame.hpp"

namespace graphics {

namespace {

using model::Real48;
using model::ToDouble;
using model::ToReal48;

// The frame's products and quotients are six-byte real arithmetic: each
// operand is a six-byte constant and so is the result.
Real48 Product(double a, double b) {
    return ToReal48(ToDouble(ToReal48(a)) * ToDouble(ToReal48(b)));
}

Real48 Quotient(double a, double b) {
    return ToReal48(ToDouble(ToReal48(a)) / ToDouble(ToReal48(b)));
}

// Zeros as the original calibration files carry them: exponent byte 0 with
// leftover mantissa bytes. Writing them keeps our files byte-identical.
constexpr Real48 kPageLeftZero{{0x00, 0x00, 0x00, 0x25, 0x46, 0x49}};
constexpr Real48 kRotationZero{{0x00, 0xC8, 0x00, 0x23, 0x53, 0x43}};

}  // namespace

void ResetStandardFrame(model::CalibrationRecord& frame) {
    frame.pageLeft = kPageLeftZero;
    frame.pageTop = ToReal48(17);
    frame.rotationDeg = kRotationZero;
    frame.zoom = ToReal48(1);
    frame.boxCentreX = Quotient(25, 2);
    frame.boxCentreY = Quotient(17, 2);
    frame.boxWidth = Product(1.3, 17);
    frame.boxHeight = Product(0.9, 17);
    frame.windowXMin = ToReal48(-2.1667);
    frame.windowYMin = ToReal48(-1.5);
    frame.windowXMax = ToReal48(2.1667);
    frame.windowYMax = ToReal48(1.5);
    model::UpdateScreenTransform(frame);
}

void SetDefaultCalibration(model::CalibrationRecord& frame, int maxX, int maxY) {
    frame.unitPixelsX = Quotient(maxX, 25);
    frame.unitPixelsY = Quotient(maxY, -17);
    ResetStandardFrame(frame);
}

}  // namespace graphics

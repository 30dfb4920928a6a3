#include "graphics/standard_frame.hpp"

namespace graphics {

namespace {

using model::Real48;
using model::ToReal48;

// Zeros with leftover fraction bytes (an exponent byte of 0 makes them zero).
// Calibration files have always held these bytes here, so writing them keeps
// a saved calibration byte-identical to the shipped one.
constexpr Real48 kPageLeftZero{{0x00, 0x00, 0x00, 0x25, 0x46, 0x49}};
constexpr Real48 kRotationZero{{0x00, 0xC8, 0x00, 0x23, 0x53, 0x43}};

}  // namespace

void ResetStandardFrame(model::CalibrationRecord& frame) {
    frame.pageLeft = kPageLeftZero;
    frame.pageTop = ToReal48(17);
    frame.rotationDeg = kRotationZero;
    frame.zoom = ToReal48(1);
    frame.boxCentreX = model::SixByteQuotient(25, 2);
    frame.boxCentreY = model::SixByteQuotient(17, 2);
    frame.boxWidth = model::SixByteProduct(1.3, 17);
    frame.boxHeight = model::SixByteProduct(0.9, 17);
    frame.windowXMin = ToReal48(-2.1667);
    frame.windowYMin = ToReal48(-1.5);
    frame.windowXMax = ToReal48(2.1667);
    frame.windowYMax = ToReal48(1.5);
    model::UpdateScreenTransform(frame);
}

void SetDefaultCalibration(model::CalibrationRecord& frame, int maxX, int maxY) {
    frame.unitPixelsX = model::SixByteQuotient(maxX, 25);
    frame.unitPixelsY = model::SixByteQuotient(maxY, -17);
    ResetStandardFrame(frame);
}

}  // namespace graphics

#pragma once
// The calibration record: the two calibrated unit sizes and the screen frame
// through which every drawing maps world coordinates to pixels; byte for byte
// the calibration file. Page units: pixel = (page - pageLeft/pageTop) *
// unitPixels, unitPixelsY negative so page Y grows upwards.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/real48.hpp"

namespace model {

inline constexpr std::size_t kCalibrationRecordSize = 144;

struct CalibrationRecord {
    // Calibrated.
    Real48 unitPixelsX;  // pixels per page unit across
    Real48 unitPixelsY;  // pixels per page unit down, negative
    // The frame: page layout, box and world window.
    Real48 pageLeft;
    Real48 pageTop;
    Real48 rotationDeg;
    Real48 zoom;
    Real48 boxCentreX;
    Real48 boxCentreY;
    Real48 boxWidth;
    Real48 boxHeight;
    Real48 windowXMin;
    Real48 windowYMin;
    Real48 windowXMax;
    Real48 windowYMax;
    // Derived by UpdateScreenTransform.
    Real48 scaleX;  // pixels per world unit
    Real48 scaleY;
    Real48 offsetX;  // pixel of world 0
    Real48 offsetY;
    Real48 pixelXMax;
    Real48 pixelXMin;
    Real48 pixelYMax;
    Real48 pixelYMin;
    Real48 pixelCentreX;
    Real48 pixelCentreY;
};

std::array<std::uint8_t, kCalibrationRecordSize> EncodeCalibrationRecord(
    const CalibrationRecord& record);
CalibrationRecord DecodeCalibrationRecord(
    std::span<const std::uint8_t, kCalibrationRecordSize> bytes);

// Rewrites the derived fields from the others, which it never writes. Must
// run after any change to unitPixelsX..windowYMax before the frame is drawn
// through. A zero-width window gives a saturated (or zero) scale, never a trap.
void UpdateScreenTransform(CalibrationRecord& frame);

// Pixel coordinate of a world value, not rounded: along x for axis 'x', along
// y for any other letter ('X' included).
double WorldToScreen(double value, char axis, const CalibrationRecord& frame);

// What drawing reads of a frame, read into doubles once: a plot maps tens of
// thousands of points through one frame, and decoding the six-byte fields
// again for each of them was a sixth of its time. Mapping through it gives
// the numbers the record gives.
struct FrameMapping {
    double scaleX = 0, scaleY = 0, offsetX = 0, offsetY = 0;
    double rotationDeg = 0;
    double windowXMin = 0, windowYMin = 0, windowXMax = 0, windowYMax = 0;
};

FrameMapping MappingOf(const CalibrationRecord& frame);
inline double WorldToScreen(double value, char axis, const FrameMapping& mapping) {
    return axis == 'x' ? mapping.scaleX * value + mapping.offsetX
                       : mapping.scaleY * value + mapping.offsetY;
}

}  // namespace model

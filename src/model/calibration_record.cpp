/*
 * Converts the calibration record to and from its file bytes and derives the world-to-pixel
 * transform from the layout fields. One table of member pointers drives both encoding and
 * decoding, so the two cannot disagree on field order. UpdateScreenTransform computes in doubles
 * but stores six-byte reals, and later steps read the stored values back. WorldToScreen and
 * MappingOf use the derived scales and offsets as they stand, so the update must come first.
 */
#include "model/calibration_record.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace model {

namespace {

// File order of the fields.
constexpr std::array<Real48 CalibrationRecord::*, 24> kFields = {
    &CalibrationRecord::unitPixelsX,  &CalibrationRecord::unitPixelsY,
    &CalibrationRecord::pageLeft,     &CalibrationRecord::pageTop,
    &CalibrationRecord::rotationDeg,  &CalibrationRecord::zoom,
    &CalibrationRecord::boxCentreX,   &CalibrationRecord::boxCentreY,
    &CalibrationRecord::boxWidth,     &CalibrationRecord::boxHeight,
    &CalibrationRecord::windowXMin,   &CalibrationRecord::windowYMin,
    &CalibrationRecord::windowXMax,   &CalibrationRecord::windowYMax,
    &CalibrationRecord::scaleX,       &CalibrationRecord::scaleY,
    &CalibrationRecord::offsetX,      &CalibrationRecord::offsetY,
    &CalibrationRecord::pixelXMax,    &CalibrationRecord::pixelXMin,
    &CalibrationRecord::pixelYMax,    &CalibrationRecord::pixelYMin,
    &CalibrationRecord::pixelCentreX, &CalibrationRecord::pixelCentreY,
};
// 24 fields of 6 bytes make 144. This checks the count only: swapping two entries still compiles
// but changes the file layout.
static_assert(kFields.size() * 6 == kCalibrationRecordSize);

// Division by zero is undefined in C++ even where the hardware would give an
// infinity, so a zero-width window is answered here with the IEEE result.
double Divide(double numerator, double denominator) {
    if (denominator != 0.0) {
        return numerator / denominator;
    }
    // Zero over zero has no value, and a NaN numerator stays NaN.
    if (numerator == 0.0 || std::isnan(numerator)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // signbit also sees the sign of a negative zero, which a comparison with 0 would miss.
    const bool negative = std::signbit(numerator) != std::signbit(denominator);
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
}

}  // namespace

std::array<std::uint8_t, kCalibrationRecordSize> EncodeCalibrationRecord(
    const CalibrationRecord& record) {
    std::array<std::uint8_t, kCalibrationRecordSize> bytes{};
    auto out = bytes.begin();
    for (auto field : kFields) {
        // The raw six bytes are copied without conversion, so encoding a decoded record returns
        // identical bytes. std::copy returns the position after the field, where the next one
        // starts.
        out = std::copy((record.*field).bytes.begin(), (record.*field).bytes.end(), out);
    }
    return bytes;
}

// The derived fields are taken as stored, not recomputed, so a record whose layout fields are then
// changed needs UpdateScreenTransform.
CalibrationRecord DecodeCalibrationRecord(
    std::span<const std::uint8_t, kCalibrationRecordSize> bytes) {
    CalibrationRecord record;
    auto in = bytes.begin();
    for (auto field : kFields) {
        std::copy_n(in, 6, (record.*field).bytes.begin());
        in += 6;
    }
    return record;
}

void UpdateScreenTransform(CalibrationRecord& frame) {
    const double zoom = ToDouble(frame.zoom);
    const double unitPixelsX = ToDouble(frame.unitPixelsX);
    const double unitPixelsY = ToDouble(frame.unitPixelsY);
    const double boxWidth = ToDouble(frame.boxWidth);
    const double boxHeight = ToDouble(frame.boxHeight);
    const double windowXMin = ToDouble(frame.windowXMin);
    const double windowXMax = ToDouble(frame.windowXMax);
    const double windowYMin = ToDouble(frame.windowYMin);
    const double windowYMax = ToDouble(frame.windowYMax);

    // The zoomed box in pixels over the window's extent: zoom 1, 50 pixels per unit, a box 8 wide
    // and a window from -10 to 10 give 400 / 20 = 20. With the box centre 5 units right of
    // pageLeft, the offset below is (5 - 4) * 50 + 200 = 250.
    frame.scaleX = ToReal48(Divide((zoom * unitPixelsX) * boxWidth, windowXMax - windowXMin));
    frame.scaleY = ToReal48(Divide((zoom * unitPixelsY) * boxHeight, windowYMax - windowYMin));

    // Each step reads what the one before it stored.
    frame.offsetX = ToReal48(
        (((ToDouble(frame.boxCentreX) - ToDouble(frame.pageLeft)) - (zoom * boxWidth) / 2) *
         unitPixelsX) -
        ToDouble(frame.scaleX) * windowXMin);
    // The offset uses the scale as rounded for storage, the same one WorldToScreen will read, so
    // the two belong together. With a negative unitPixelsY and positive zoom, box height and
    // window extent, scaleY is negative and larger world values land higher on the screen.
    frame.offsetY = ToReal48(
        (((ToDouble(frame.boxCentreY) - ToDouble(frame.pageTop)) - (zoom * boxHeight) / 2) *
         unitPixelsY) -
        ToDouble(frame.scaleY) * windowYMin);

    // The edges go through the same mapping as plotted points; in the example above x = 10 lands
    // on pixel 450 and x = -10 on 50. The scales and offsets must be stored before this.
    frame.pixelXMax = ToReal48(WorldToScreen(windowXMax, 'x', frame));
    frame.pixelXMin = ToReal48(WorldToScreen(windowXMin, 'x', frame));
    frame.pixelYMax = ToReal48(WorldToScreen(windowYMax, 'y', frame));
    frame.pixelYMin = ToReal48(WorldToScreen(windowYMin, 'y', frame));

    // The centre is the midpoint of the stored edges, so it follows their rounding: (450 + 50) / 2
    // = 250.
    frame.pixelCentreX = ToReal48((ToDouble(frame.pixelXMax) + ToDouble(frame.pixelXMin)) / 2);
    frame.pixelCentreY = ToReal48((ToDouble(frame.pixelYMin) + ToDouble(frame.pixelYMax)) / 2);
}

// Applies scale and offset only: rotationDeg is not read, and values outside the window are mapped
// on without clipping.
double WorldToScreen(double value, char axis, const CalibrationRecord& frame) {
    if (axis == 'x') {
        return ToDouble(frame.scaleX) * value + ToDouble(frame.offsetX);
    }
    return ToDouble(frame.scaleY) * value + ToDouble(frame.offsetY);
}

// The result is a copy, so a mapping taken before UpdateScreenTransform keeps the old scales and
// offsets and must be taken again after it.
FrameMapping MappingOf(const CalibrationRecord& frame) {
    FrameMapping mapping;
    mapping.scaleX = ToDouble(frame.scaleX);
    mapping.scaleY = ToDouble(frame.scaleY);
    mapping.offsetX = ToDouble(frame.offsetX);
    mapping.offsetY = ToDouble(frame.offsetY);
    mapping.rotationDeg = ToDouble(frame.rotationDeg);
    mapping.windowXMin = ToDouble(frame.windowXMin);
    mapping.windowYMin = ToDouble(frame.windowYMin);
    mapping.windowXMax = ToDouble(frame.windowXMax);
    mapping.windowYMax = ToDouble(frame.windowYMax);
    return mapping;
}

}  // namespace model

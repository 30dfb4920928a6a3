/*
 * Checks the record's byte layout first, then the arithmetic on its fields. Random images pass
 * through DecodeCalibrationRecord and EncodeCalibrationRecord to show that no byte is lost or
 * moved. ExactFrame then supplies inputs whose results need no rounding, so the output of
 * UpdateScreenTransform can be compared exactly. That call must come before the scale, offset and
 * pixel fields are read, as it fills them. WorldToScreen is tested apart, on scales and offsets
 * set by hand.
 */
#include "model/calibration_record.hpp"

#include <gtest/gtest.h>

#include "support/random_bytes.hpp"

#include <random>

namespace {

using model::CalibrationRecord;
using model::DecodeCalibrationRecord;
using model::EncodeCalibrationRecord;
using model::kCalibrationRecordSize;
using model::Real48;
using model::ToDouble;
using model::ToReal48;
using model::WorldToScreen;
using FileImage = std::array<std::uint8_t, kCalibrationRecordSize>;

FileImage RandomImage(unsigned seed) {
    return testing_support::RandomArray<FileImage{}.size()>(seed);
}

// Comparing bytes rather than field values also catches changes that leave a number equal, such as
// the fraction bytes of a real whose exponent byte is 0.
TEST(CalibrationRecordTest, AnyImageDecodesAndEncodesBackUnchanged) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        const FileImage image = RandomImage(seed);
        EXPECT_EQ(EncodeCalibrationRecord(DecodeCalibrationRecord(image)), image);
    }
}

TEST(CalibrationRecordTest, FieldsSitAtTheirFileOffsets) {
    // Rows follow the file's order, so a row's index is also the field's position.
    const struct {
        const char* name;
        Real48 CalibrationRecord::*field;
    } order[] = {
        {"unitPixelsX", &CalibrationRecord::unitPixelsX},
        {"unitPixelsY", &CalibrationRecord::unitPixelsY},
        {"pageLeft", &CalibrationRecord::pageLeft},
        {"pageTop", &CalibrationRecord::pageTop},
        {"rotationDeg", &CalibrationRecord::rotationDeg},
        {"zoom", &CalibrationRecord::zoom},
        {"boxCentreX", &CalibrationRecord::boxCentreX},
        {"boxCentreY", &CalibrationRecord::boxCentreY},
        {"boxWidth", &CalibrationRecord::boxWidth},
        {"boxHeight", &CalibrationRecord::boxHeight},
        {"windowXMin", &CalibrationRecord::windowXMin},
        {"windowYMin", &CalibrationRecord::windowYMin},
        {"windowXMax", &CalibrationRecord::windowXMax},
        {"windowYMax", &CalibrationRecord::windowYMax},
        {"scaleX", &CalibrationRecord::scaleX},
        {"scaleY", &CalibrationRecord::scaleY},
        {"offsetX", &CalibrationRecord::offsetX},
        {"offsetY", &CalibrationRecord::offsetY},
        {"pixelXMax", &CalibrationRecord::pixelXMax},
        {"pixelXMin", &CalibrationRecord::pixelXMin},
        {"pixelYMax", &CalibrationRecord::pixelYMax},
        {"pixelYMin", &CalibrationRecord::pixelYMin},
        {"pixelCentreX", &CalibrationRecord::pixelCentreX},
        {"pixelCentreY", &CalibrationRecord::pixelCentreY},
    };
    const FileImage image = RandomImage(144);
    const CalibrationRecord record = DecodeCalibrationRecord(image);
    for (std::size_t i = 0; i < std::size(order); ++i) {
        SCOPED_TRACE(order[i].name);
        std::array<std::uint8_t, 6> expected;
        // Six bytes a field with no padding: scaleX, at index 14, must hold bytes 84 to 89.
        std::copy_n(image.begin() + 6 * i, 6, expected.begin());
        EXPECT_EQ((record.*order[i].field).bytes, expected);
    }
}

// A frame whose every derived value is exact: box 20 x 12 page units
// (zoom 2) centred at page (12.5, 8.5), 20 pixels a unit each way.
CalibrationRecord ExactFrame() {
    CalibrationRecord frame;
    frame.unitPixelsX = ToReal48(20);
    // Negative because page Y grows upward and pixel Y downward: the centre is (8.5 - 17) * -20 =
    // pixel 170.
    frame.unitPixelsY = ToReal48(-20);
    frame.pageLeft = ToReal48(1);
    frame.pageTop = ToReal48(17);
    frame.zoom = ToReal48(2);
    frame.boxCentreX = ToReal48(12.5);
    frame.boxCentreY = ToReal48(8.5);
    frame.boxWidth = ToReal48(10);
    frame.boxHeight = ToReal48(6);
    frame.windowXMin = ToReal48(-5);
    frame.windowXMax = ToReal48(5);
    frame.windowYMin = ToReal48(-3);
    frame.windowYMax = ToReal48(3);
    return frame;
}

// The x scale is 20 pixels * zoom 2 * box width 10 over window width 10, which is 40. The centre
// is (12.5 - 1) * 20 = 230, and 10 units, or 200 pixels, either side of it give 30 and 430.
TEST(ScreenTransformTest, DerivedFieldsOfAnExactFrame) {
    CalibrationRecord frame = ExactFrame();
    model::UpdateScreenTransform(frame);
    // Box edges at page X 1.5 and 21.5 (less pageLeft 1), page Y 2.5 and 14.5.
    const struct {
        const char* name;
        Real48 CalibrationRecord::*field;
        double value;
    } cases[] = {
        {"scaleX", &CalibrationRecord::scaleX, 40},
        {"scaleY", &CalibrationRecord::scaleY, -40},
        {"offsetX", &CalibrationRecord::offsetX, 230},
        {"offsetY", &CalibrationRecord::offsetY, 170},
        {"pixelXMax", &CalibrationRecord::pixelXMax, 430},
        {"pixelXMin", &CalibrationRecord::pixelXMin, 30},
        {"pixelYMax", &CalibrationRecord::pixelYMax, 50},
        {"pixelYMin", &CalibrationRecord::pixelYMin, 290},
        {"pixelCentreX", &CalibrationRecord::pixelCentreX, 230},
        {"pixelCentreY", &CalibrationRecord::pixelCentreY, 170},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToDouble(frame.*c.field), c.value);
    }
}

TEST(ScreenTransformTest, NeverWritesTheFieldsItReads) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        const FileImage before = RandomImage(seed);
        CalibrationRecord frame = DecodeCalibrationRecord(before);
        model::UpdateScreenTransform(frame);
        const FileImage after = EncodeCalibrationRecord(frame);
        // The 14 input fields of six bytes take the first 84 bytes; the derived fields start right
        // after them and may change.
        EXPECT_TRUE(std::equal(before.begin(), before.begin() + 84, after.begin())) << seed;
    }
}

// A flat window means a division by zero, and the numerator's sign picks the limit: 20 * 2 * 10 =
// 400 gives the largest real, -20 * 2 * 6 = -240 the most negative, and 0 / 0 gives 0. The other
// axis is divided as usual, so zoom 0 makes its scale 0 too.
TEST(ScreenTransformTest, ZeroWidthWindowSaturatesOrZeroesTheScale) {
    const Real48 largest{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}};
    const Real48 mostNegative{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    const struct {
        const char* name;
        double zoom;
        bool flatX;
        Real48 scaleX;
        Real48 scaleY;
    } cases[] = {
        {"flat in x", 2, true, largest, ToReal48(-40)},
        {"flat in y", 2, false, ToReal48(40), mostNegative},
        {"flat and no zoom", 0, true, Real48{}, Real48{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalibrationRecord frame = ExactFrame();
        frame.zoom = ToReal48(c.zoom);
        if (c.flatX) {
            frame.windowXMax = frame.windowXMin;
        } else {
            frame.windowYMax = frame.windowYMin;
        }
        model::UpdateScreenTransform(frame);
        EXPECT_EQ(frame.scaleX, c.scaleX);
        EXPECT_EQ(frame.scaleY, c.scaleY);
    }
}

TEST(WorldToScreenTest, OnlyLowerCaseXMapsAcross) {
    // Only one scale and offset for each axis are set: 3 * 2 + 10 = 16 across, 3 * -3 + 100 = 91
    // down.
    CalibrationRecord frame;
    frame.scaleX = ToReal48(2);
    frame.offsetX = ToReal48(10);
    frame.scaleY = ToReal48(-3);
    frame.offsetY = ToReal48(100);
    const struct {
        char axis;
        double pixel;
    } cases[] = {{'x', 16}, {'y', 91}, {'X', 91}, {'Y', 91}, {'z', 91}, {'\0', 91}};
    for (const auto& c : cases) {
        // Traced as a number because '\0' does not print.
        SCOPED_TRACE(static_cast<int>(c.axis));
        EXPECT_EQ(WorldToScreen(3, c.axis, frame), c.pixel);
    }
}

}  // namespace

/*
 * Checks what ResetStandardFrame and SetDefaultCalibration write into a calibration record, partly
 * as exact six-byte reals and partly as screen positions within a tolerance. The StandardFrameTest
 * cases start from a record of random bytes, so that a field left unset shows up as a wrong value
 * and not as a lucky zero. ResetStandardFrame works with the unit sizes already in the record, so
 * these are set before it is called. SetDefaultCalibration works them out from the highest pixel
 * coordinates, and DefaultFrameTest calls it before each of its tests.
 */
#include "graphics/standard_frame.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using model::CalibrationRecord;
using model::Real48;
using model::ToDouble;
using model::ToReal48;
using Bytes6 = std::array<std::uint8_t, 6>;

// The seed is fixed, so a failure can be repeated with the same record. The bytes go through the
// record's own decoder, which gives every stored field arbitrary content.
CalibrationRecord RandomRecord(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::array<std::uint8_t, model::kCalibrationRecordSize> image;
    for (auto& b : image) b = static_cast<std::uint8_t>(byte(random));
    return model::DecodeCalibrationRecord(image);
}

TEST(StandardFrameTest, WritesTheStandardFrameBytes) {
    // Products and quotients are of six-byte constants (1.3 and 0.9 truncated).
    const struct {
        const char* name;
        // A pointer to member lets one loop check all the fields by name.
        Real48 CalibrationRecord::*field;
        Bytes6 bytes;
    } cases[] = {
        {"pageLeft", &CalibrationRecord::pageLeft, {0x00, 0x00, 0x00, 0x25, 0x46, 0x49}},
        {"pageTop", &CalibrationRecord::pageTop, {0x85, 0x00, 0x00, 0x00, 0x00, 0x08}},
        {"rotationDeg", &CalibrationRecord::rotationDeg, {0x00, 0xC8, 0x00, 0x23, 0x53, 0x43}},
        {"zoom", &CalibrationRecord::zoom, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"boxCentreX", &CalibrationRecord::boxCentreX, {0x84, 0x00, 0x00, 0x00, 0x00, 0x48}},
        {"boxCentreY", &CalibrationRecord::boxCentreY, {0x84, 0x00, 0x00, 0x00, 0x00, 0x08}},
        {"boxWidth", &CalibrationRecord::boxWidth, {0x85, 0xCC, 0xCC, 0xCC, 0xCC, 0x30}},
        {"boxHeight", &CalibrationRecord::boxHeight, {0x84, 0xCC, 0xCC, 0xCC, 0xCC, 0x74}},
        {"windowXMin", &CalibrationRecord::windowXMin, {0x82, 0x0F, 0x7A, 0x36, 0xAB, 0x8A}},
        {"windowYMin", &CalibrationRecord::windowYMin, {0x81, 0x00, 0x00, 0x00, 0x00, 0xC0}},
        {"windowXMax", &CalibrationRecord::windowXMax, {0x82, 0x0F, 0x7A, 0x36, 0xAB, 0x0A}},
        {"windowYMax", &CalibrationRecord::windowYMax, {0x81, 0x00, 0x00, 0x00, 0x00, 0x40}},
    };
    CalibrationRecord frame = RandomRecord(17);
    graphics::ResetStandardFrame(frame);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((frame.*c.field).bytes, c.bytes);
    }
    // These two fields have non-zero bytes behind a first byte of 0. In a six-byte real that first
    // byte is the exponent, and 0 there means the value zero whatever follows. The byte check
    // above is therefore stricter than a comparison of values.
    EXPECT_EQ(ToDouble(frame.pageLeft), 0.0);
    EXPECT_EQ(ToDouble(frame.rotationDeg), 0.0);
}

// On a calibrated screen the standard frame is drawn at that screen's unit
// sizes: the page centre (12.5, 8.5) and 5.1 page units a world unit, in
// pixels of 31.5 across and 22.25 down a page unit.
TEST(StandardFrameTest, DrawsAtTheCalibratedUnitSizes) {
    // As a worked case, world x = 1 lies at page 17.6, which is 554.4 pixels at 31.5 a unit. World
    // y = 1 lies at page 3.4, or 75.65 pixels at 22.25 a unit. The unit size for y is negative
    // because world y grows upwards.
    CalibrationRecord frame = RandomRecord(25);
    frame.unitPixelsX = ToReal48(31.5);
    frame.unitPixelsY = ToReal48(-22.25);
    graphics::ResetStandardFrame(frame);
    const struct {
        double world;
        char axis;
        double pixel;
        // clang-format off
    } cases[] = {
        {0, 'x', 12.5 * 31.5},          {1, 'x', (12.5 + 5.1) * 31.5},
        {-2, 'x', (12.5 - 10.2) * 31.5}, {0, 'y', 8.5 * 22.25},
        {1, 'y', (8.5 - 5.1) * 22.25},  {-1.5, 'y', (8.5 + 7.65) * 22.25},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_NEAR(model::WorldToScreen(c.world, c.axis, frame), c.pixel, 0.05)
            << c.axis << " = " << c.world;
    }
}

// The page is 25 units across and 17 down: 639 / 25 is 25.56 and 349 / 17 about 20.53, negative
// for y.
TEST(StandardFrameTest, DefaultCalibrationUnitSizes) {
    CalibrationRecord frame = RandomRecord(3);
    graphics::SetDefaultCalibration(frame, 639, 349);
    EXPECT_EQ(frame.unitPixelsX.bytes, (Bytes6{0x85, 0xAE, 0x47, 0xE1, 0x7A, 0x4C}));  // 25.56
    EXPECT_EQ(frame.unitPixelsY.bytes, (Bytes6{0x85, 0x3C, 0x3C, 0x3C, 0x3C, 0xA4}));  // -20.53
}

class DefaultFrameTest : public ::testing::Test {
protected:
    void SetUp() override { graphics::SetDefaultCalibration(frame, 639, 349); }
    CalibrationRecord frame;
};

// The scale is in pixels per world unit, so dividing by the pixels per page unit leaves page units
// per world unit. Down the screen both are negative and the quotient is positive. Across it is
// 22.1 / 4.3334, slightly under 5.1, hence the tolerance.
TEST_F(DefaultFrameTest, OneWorldUnitIsFivePointOnePageUnitsBothWays) {
    const double across = ToDouble(frame.scaleX) / ToDouble(frame.unitPixelsX);
    const double down = ToDouble(frame.scaleY) / ToDouble(frame.unitPixelsY);
    EXPECT_NEAR(across, 5.1, 0.0005);
    EXPECT_NEAR(down, 5.1, 0.0005);
}

TEST_F(DefaultFrameTest, BoxEdgesFallWhereThePageLayoutPutsThem) {
    // Page edges of the box: 12.5 -/+ 22.1 / 2 across, 8.5 -/+ 15.3 / 2 up.
    const struct {
        const char* name;
        double pixel;
        Real48 CalibrationRecord::*field;
        double world;
        char axis;
        long rounded;
    } cases[] = {
        {"left", 1.45 * 639 / 25, &CalibrationRecord::pixelXMin, -2.1667, 'x', 37},
        {"right", 23.55 * 639 / 25, &CalibrationRecord::pixelXMax, 2.1667, 'x', 602},
        {"bottom", 16.15 * 349 / 17, &CalibrationRecord::pixelYMin, -1.5, 'y', 332},
        {"top", 0.85 * 349 / 17, &CalibrationRecord::pixelYMax, 1.5, 'y', 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored edge and the transform of the matching world coordinate must agree on the
        // same pixel. For the left edge, 12.5 - 11.05 is 1.45 page units, or 37.06 pixels, which
        // rounds to 37.
        EXPECT_NEAR(ToDouble(frame.*c.field), c.pixel, 1e-6);
        EXPECT_NEAR(model::WorldToScreen(c.world, c.axis, frame), c.pixel, 1e-6);
        EXPECT_EQ(std::lround(ToDouble(frame.*c.field)), c.rounded);
    }
    // The centre sits on a half pixel, so only its value is checked.
    EXPECT_NEAR(ToDouble(frame.pixelCentreX), 12.5 * 639 / 25, 1e-6);
    EXPECT_NEAR(ToDouble(frame.pixelCentreY), 8.5 * 349 / 17, 1e-6);
}

}  // namespace

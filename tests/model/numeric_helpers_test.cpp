/*
 * Checks the model's power, logarithm, polar, rotation, window and curve helpers against tables of
 * worked results. A test here typically loops over its rows under a trace that names the failing
 * one, and compares within a small tolerance, or exactly where two routes must agree to the last
 * bit. The pure helpers need no set-up, but the messages for arguments outside the domain are
 * written to a screen and wait for a key, so those tests run on a scripted machine that has to be
 * started before the call. The window tests build their own calibration records from six-byte
 * reals.
 */
#include "model/numeric_helpers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "support/machine_fixture.hpp"

namespace {

using model::kPi;

// Wide enough for the stored pi, which is about 1e-11 above the true one, even after
// multiplication by 5/4 or 3/2.
constexpr double kClose = 1e-9;

TEST(NumericHelpersTest, PiIsTheStoredSixByteReal) {
    // Exact equality holds because kPi is itself a six-byte value widened to double, so converting
    // it again loses nothing.
    EXPECT_EQ(kPi, model::ToDouble(model::ToReal48(3.1415926536)));
    // The exponent comes first (0x82 stands for 2^1, as 0x81 does for 2^0), then the fraction from
    // its lowest byte up. The top bit of the last byte is the sign, clear in 0x49.
    const std::array<std::uint8_t, 6> bytes = {0x82, 0x24, 0xA2, 0xDA, 0x0F, 0x49};
    EXPECT_EQ(model::ToReal48(kPi).bytes, bytes);
}

TEST(NumericHelpersTest, PowersAndLogarithmsInTheirDomain) {
    // The helpers run while this table is built, before the loop, so the trace names a wrong
    // result but not a call that throws. A zero base gives 0 for any exponent tried here, even 0
    // and -2.
    const struct {
        const char* name;
        double result;
        double expected;
    } cases[] = {
        {"BtoP(10, 2)", model::BtoP(10, 2), 100},
        {"BtoP(10, -1)", model::BtoP(10, -1), 0.1},
        {"BtoP(2, 0.5)", model::BtoP(2, 0.5), std::sqrt(2.0)},
        {"BtoP(7, 0)", model::BtoP(7, 0), 1},
        {"BtoP(0, 3)", model::BtoP(0, 3), 0},
        {"BtoP(0, 0)", model::BtoP(0, 0), 0},
        {"BtoP(0, -2)", model::BtoP(0, -2), 0},
        {"Log10(1000)", model::Log10(1000), 3},
        {"Log10(0.01)", model::Log10(0.01), -2},
        {"Log10(1)", model::Log10(1), 0},
        {"Log10(2)", model::Log10(2), 0.30102999566398120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance grows with results above 1 and stays absolute below: 1e-7 for 100, but
        // 1e-9 for 0.1.
        EXPECT_NEAR(c.result, c.expected, kClose * std::fmax(1.0, std::fabs(c.expected)));
    }
}

// Adds nothing to the machine fixture; it gives these tests a suite name of their own.
class OutOfDomainMessage : public testing_support::MachineTest {};

TEST_F(OutOfDomainMessage, IsWrittenThenTheEnterKeyIsAwaitedAndTheCallReturns) {
    const struct {
        const char* name;
        // Held as a callable so that the helper runs inside the loop, after Start, and not while
        // the table is built.
        std::function<double()> call;
        std::string message;
    } cases[] = {
        {"BtoP(-2, 2)", [] { return model::BtoP(-2, 2); },
         "A base value < 0 was passed to function, BtoP."},
        {"Log10(0)", [] { return model::Log10(0); },
         "A value < or = to 0 was passed to function, Log10."},
        {"Log10(-5)", [] { return model::Log10(-5); },
         "A value < or = to 0 was passed to function, Log10."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Started afresh for each row, since the checks below expect one wait and one used key per
        // call.
        Start("<Enter>");
        // Must come before the other checks: this call writes the message and takes the key. The
        // result after the message is 0.
        EXPECT_EQ(c.call(), 0.0);
        EXPECT_EQ(Row(1), testing_support::Padded(c.message));
        EXPECT_TRUE(Host().ScriptUsedUp());    // the enter key was read
        EXPECT_EQ(Host().SnapshotCount(), 1);  // one wait, for that key
    }
}

TEST_F(OutOfDomainMessage, IsNeverShownInTheDomain) {
    Start("");  // any wait would end the script and throw
    model::BtoP(10, 2);
    // A zero base with a negative exponent counts as in the domain; only a base below 0 brings the
    // message.
    model::BtoP(0, -1);
    // Tiny but still above 2^-128, about 2.9e-39, the smallest six-byte real, so it does not turn
    // into 0 on conversion.
    model::Log10(1E-37);
    EXPECT_EQ(Row(1), testing_support::Padded(""));
    EXPECT_EQ(Host().SnapshotCount(), 0);
}

// The angles are not brought into one range. They follow the arctangent of y/x, less pi in the
// second quadrant and plus pi in the third: (-1, 1) gives -pi/4 - pi = -5pi/4, the same direction
// as 3pi/4. On or almost on the vertical the angle is pi/2 above and 3pi/2 below, and the origin
// itself gets pi/2.
TEST(NumericHelpersTest, ToPolarGivesRadiusAndAnAngleOfTheRightDirection) {
    const struct {
        const char* name;
        double ox, oy, px, py;
        double radius, angle;
    } cases[] = {
        {"almost on the axis, below", 0, 0, 0.000005, -2, 2, kPi / 2 * 3},
        {"on the axis, above", 0, 0, 0, 3, 3, kPi / 2},
        {"the origin itself", 0, 0, 0, 0, 0, kPi / 2},
        {"second quadrant", 0, 0, -1, 1, std::sqrt(2.0), -5 * std::numbers::pi / 4},
        {"third quadrant", 0, 0, -1, -1, std::sqrt(2.0), 5 * std::numbers::pi / 4},
        {"fourth quadrant", 0, 0, 1, -1, std::sqrt(2.0), -std::numbers::pi / 4},
        {"first quadrant", 0, 0, 3, 4, 5, std::atan2(4.0, 3.0)},
        {"negative x axis", 0, 0, -2, 0, 2, -std::numbers::pi},
        {"about another origin", 2, 3, 2, 1, 2, kPi / 2 * 3},
        {"about another origin, left", 2, 3, -1, 3, 3, -std::numbers::pi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The origin goes first, then the point: from (2, 3) to (2, 1) is straight down, radius 2.
        const model::PolarPoint polar = model::ToPolar(c.ox, c.oy, c.px, c.py);
        EXPECT_NEAR(polar.radius, c.radius, kClose);
        // pi differs from std::numbers::pi in the eleventh digit.
        EXPECT_NEAR(polar.angle, c.angle, 1e-9);
    }
}

// Half turn about (1, 1): the point (3, 2) lies (2, 1) from the centre, which becomes (-2, -1), so
// it lands on (-1, 0).
TEST(NumericHelpersTest, RotateAboutTurnsCounterClockwise) {
    const struct {
        const char* name;
        double degrees, px, py, cx, cy;
        double x, y;
    } cases[] = {
        {"quarter turn about the origin", 90, 1, 0, 0, 0, 0, 1},
        {"quarter turn back", -90, 1, 0, 0, 0, 0, -1},
        {"half turn about a centre", 180, 3, 2, 1, 1, -1, 0},
        {"no turn", 0, 2.5, -7, 1, 1, 2.5, -7},
        {"the centre itself", 0, 4, 5, 4, 5, 4, 5},
        {"the centre turned", 45, 4, 5, 4, 5, 4, 5},
        {"second quadrant a quarter on", 90, -1, 1, 0, 0, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The point comes before the centre in the arguments; swapping the pairs would still
        // compile.
        const auto [x, y] = model::RotateAbout(c.degrees, c.px, c.py, c.cx, c.cy);
        EXPECT_NEAR(x, c.x, kClose);
        EXPECT_NEAR(y, c.y, kClose);
    }
}

// The turn of the drawing: RotateAbout's turn for points well away from the
// vertical through the centre, and the same turn at any size, where
// RotateAbout puts everything within 0.00001 across onto that vertical.
TEST(NumericHelpersTest, TurnAboutTurnsSmallFiguresAsLargeOnesScaled) {
    // Each x is either 0 or at least 0.3 in size, so none falls in RotateAbout's band around the
    // vertical except those exactly on it. The exact comparison below depends on that.
    const struct {
        double px, py;
    } points[] = {{0.35, 1}, {-0.35, 1}, {0.35, -1}, {-1, 0}, {0.3, 0.2}, {0, 1}, {0, -2}, {0, 0}};
    for (const double degrees : {45.0, 90.0, 135.0, 315.0}) {
        for (const auto& p : points) {
            SCOPED_TRACE(std::to_string(degrees) + " " + std::to_string(p.px) + "," +
                         std::to_string(p.py));
            const auto [x, y] = model::TurnAbout(degrees, p.px, p.py, 0, 0);
            const auto [rx, ry] = model::RotateAbout(degrees, p.px, p.py, 0, 0);
            EXPECT_EQ(x, rx);
            EXPECT_EQ(y, ry);
            // At 1e-5 the x of 0.35 becomes 0.0000035, inside RotateAbout's band, so the scaled
            // figures are compared with TurnAbout's own unscaled result.
            for (const double scale : {1e-5, 1e-9, 1e5}) {
                const auto [sx, sy] = model::TurnAbout(degrees, p.px * scale, p.py * scale, 0, 0);
                EXPECT_NEAR(sx / scale, x, 1e-12) << scale;
                EXPECT_NEAR(sy / scale, y, 1e-12) << scale;
            }
        }
    }
    // Nearer the vertical than 0.00001 of its height, a point turns as if on it.
    const auto [x, y] = model::TurnAbout(90, 1e-7, 1, 0, 0);
    // A true quarter turn of (1e-7, 1) would give y = 1e-7, which the next check would reject;
    // taken as on the vertical, the point goes to (-1, 0).
    EXPECT_NEAR(x, -1, kClose);
    EXPECT_NEAR(y, 0, kClose);
}

// A frame with the window x 0..20, y -10..10: 10 pixels per unit, y up.
model::CalibrationRecord TestFrame(double rotationDeg) {
    // Zeroed first, so that fields not set below have a known value.
    model::CalibrationRecord frame{};
    frame.rotationDeg = model::ToReal48(rotationDeg);
    frame.windowXMin = model::ToReal48(0);
    frame.windowXMax = model::ToReal48(20);
    frame.windowYMin = model::ToReal48(-10);
    frame.windowYMax = model::ToReal48(10);
    // Screen x is 10 * x + 100 and screen y is -10 * y + 175, so (15, 3) maps to (250, 145). The
    // negative scale makes y point up.
    frame.scaleX = model::ToReal48(10);
    frame.offsetX = model::ToReal48(100);
    frame.scaleY = model::ToReal48(-10);
    frame.offsetY = model::ToReal48(175);
    return frame;
}

// The window centre is (10, 0), at pixel (200, 175). With 90 degrees, (15, 0) first turns to (10,
// 5) in world units and then maps to (200, 125).
TEST(NumericHelpersTest, WorldToScreenRotatedTurnsAboutTheWindowCentre) {
    const struct {
        const char* name;
        double rotation, wx, wy;
        double sx, sy;
    } cases[] = {
        {"no rotation is the plain mapping", 0, 15, 3, 250, 145},
        {"the centre stays", 90, 10, 0, 200, 175},
        {"right of the centre goes above it", 90, 15, 0, 200, 125},
        {"above the centre goes left of it", 90, 10, 5, 150, 175},
        {"half turn", 180, 0, -10, 300, 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto frame = TestFrame(c.rotation);
        const auto [sx, sy] = model::WorldToScreenRotated(c.wx, c.wy, frame);
        // Looser than kClose because these are pixels: an angle error of 1e-11 over 10 units at 10
        // pixels each already makes 1e-9.
        EXPECT_NEAR(sx, c.sx, 1e-7);
        EXPECT_NEAR(sy, c.sy, 1e-7);
    }
}

// Unturned, a narrow window maps like a wide one, scaled: no point is moved
// onto the centre column, however close to it.
TEST(NumericHelpersTest, WorldToScreenRotatedLeavesPointsAsTheyAreAtAngleZero) {
    // With the two narrow widths, the point 0.004 of the width from the centre is 0.000004 or
    // 0.00000008 away, within the 0.00001 that RotateAbout would pull onto the vertical.
    for (const double width : {0.001, 0.00002, 20.0}) {
        model::CalibrationRecord frame = TestFrame(0);
        frame.windowXMin = model::ToReal48(1);
        frame.windowXMax = model::ToReal48(1 + width);
        // Worked out in double, while the stored maximum is truncated to six bytes, so this may
        // differ slightly from the centre of the stored window.
        const double centre = 1 + width / 2;
        for (const double wx : {centre, centre + width * 0.004, centre - width * 0.3, 1.0}) {
            const auto [sx, sy] = model::WorldToScreenRotated(wx, 2.5, frame);
            // Exact, since at angle zero even a turn there and back through polar form could
            // change the last bits.
            EXPECT_EQ(sx, model::WorldToScreen(wx, 'x', frame)) << width << " " << wx;
            EXPECT_EQ(sy, model::WorldToScreen(2.5, 'y', frame)) << width << " " << wx;
        }
    }
}

TEST(NumericHelpersTest, IsBetweenIsAClosedIntervalWithBoundsInEitherOrder) {
    // The tested value stands in the middle. There is no tolerance: 3.0000001 is already outside
    // 1..3.
    const struct {
        double a, v, b;
        bool inside;
        // clang-format off
    } cases[] = {
        {3, 2, 1, true}, {1, 2, 3, true}, {1, 0, 3, false}, {3, 0, 1, false},
        {1, 1, 3, true}, {1, 3, 3, true}, {3, 3, 1, true},  {1, 3.0000001, 3, false},
        {2, 2, 2, true}, {-1, -2, -3, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " " << c.v << " " << c.b);
        EXPECT_EQ(model::IsBetween(c.a, c.v, c.b), c.inside);
    }
}

TEST(NumericHelpersTest, InsideWindowWidensBothRangesByAMillionthOfTheXSpan) {
    // x span 1000, so the tolerance is 0.001 on both axes, though y spans only 1.
    model::CalibrationRecord frame{};
    frame.windowXMin = model::ToReal48(0);
    frame.windowXMax = model::ToReal48(1000);
    frame.windowYMin = model::ToReal48(0);
    frame.windowYMax = model::ToReal48(1);
    // The rows lie 0.0001 to either side of the widened limits. The y rows show that the x span
    // sets the tolerance: taken from the y span of 1 it would be 0.000001, and 1.0009 would fall
    // outside.
    const struct {
        const char* name;
        double x, y;
        bool inside;
    } cases[] = {
        {"centre", 500, 0.5, true},
        {"just past x max", 1000.0009, 0.5, true},
        {"farther past x max", 1000.0011, 0.5, false},
        {"just before x min", -0.0009, 0.5, true},
        {"farther before x min", -0.0011, 0.5, false},
        {"just above y max", 500, 1.0009, true},
        {"farther above y max", 500, 1.0011, false},
        {"just below y min", 500, -0.0009, true},
        {"farther below y min", 500, -0.0011, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(model::InsideWindow(frame, c.x, c.y), c.inside);
    }
}

TEST(NumericHelpersTest, PolarAndEllipticCoordinates) {
    const struct {
        const char* name;
        // Callables let two helpers with different argument lists share one table. PolarToRect
        // takes angle, radius and centre; EllipticToRect takes the focal distance a, then u and v,
        // giving x = a cosh u cos v and y = a sinh u sin v. For (2, 0, pi/3) that is 2 * 1 * 0.5 =
        // 1 and 0.
        std::function<platform::Point()> call;
        double x, y;
        // clang-format off
    } cases[] = {
        {"polar, quarter turn about a centre",
         [] { return model::PolarToRect(kPi / 2, 2, 1, 1); }, 1, 3},
        {"polar, radius 0 is the centre",
         [] { return model::PolarToRect(1.234, 0, -3, 4); }, -3, 4},
        {"polar, half turn",
         [] { return model::PolarToRect(kPi, 1, 0, 0); }, -1, 0},
        {"elliptic, u = 0 is the focal segment",
         [] { return model::EllipticToRect(2, 0, kPi / 3); }, 1, 0},
        {"elliptic, on the minor axis",
         [] { return model::EllipticToRect(1, 1, std::numbers::pi / 2); }, 0,
         std::sinh(1.0)},
        {"elliptic, general",
         [] { return model::EllipticToRect(0.6, 0.5, 2); },
         0.6 * std::cosh(0.5) * std::cos(2.0), 0.6 * std::sinh(0.5) * std::sin(2.0)},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [x, y] = c.call();
        EXPECT_NEAR(x, c.x, kClose);
        // Also absorbs the stored pi's error: the half turn's y is about -1e-11, not exactly 0.
        EXPECT_NEAR(y, c.y, kClose);
    }
}

}  // namespace

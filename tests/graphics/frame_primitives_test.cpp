// World-coordinate drawing through a frame.
#include <gtest/gtest.h>

#include <string>

#include "graphics/frame_primitives.hpp"
#include "graphics/graphics_session.hpp"
#include "graphics/standard_frame.hpp"
#include "graphics/text_style.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/graphics_text.hpp"
#include "support/graphics_fixture.hpp"

namespace {

using model::ToReal48;
using platform::GetColor;

class FramePrimitives : public testing_support::GraphicsTest {
protected:
    // The base class's set-up runs first. 639 and 349 are the highest pixel coordinates, not the
    // numbers of columns and rows.
    void SetUp() override {
        GraphicsTest::SetUp();
        graphics::SetDefaultCalibration(frame, 639, 349);
    }
    // A frame whose world units are equally long across and down.
    void UseSquareUnits() {
        // Equal sizes with opposite signs, because world y grows upwards and screen rows
        // downwards. The box width is chosen to suit the window's proportions: 15.3 * 2.1667 / 1.5
        // is about 22.1, so a world unit covers the same number of page units both ways.
        frame.unitPixelsX = ToReal48(20);
        frame.unitPixelsY = ToReal48(-20);
        frame.boxWidth = ToReal48(15.3 * 2.1667 / 1.5);
        // The transform is derived from the fields above and must be worked out again after they
        // change.
        model::UpdateScreenTransform(frame);
    }
    model::CalibrationRecord frame{};
};

// The tolerance lies between 0.9 and 1.1 millionths of the window's width. With a width of about
// 4.33, an end 0.0000039 past the edge is still drawn, and one 0.0000048 past it suppresses the
// whole line.
TEST_F(FramePrimitives, LineInsideNeedsBothEndsWithinTheTolerance) {
    const double xMax = model::ToDouble(frame.windowXMax);
    const double span = xMax - model::ToDouble(frame.windowXMin);
    const struct {
        double endX;
        bool drawn;
    } cases[] = {{xMax, true}, {xMax + span * 0.9e-6, true}, {xMax + span * 1.1e-6, false}};
    for (const auto& c : cases) {
        platform::ClearDevice();
        platform::SetColor(4);
        graphics::FrameLineInside(frame, 0, 0, c.endX, 0);
        EXPECT_EQ(Count(4) > 0, c.drawn) << c.endX;
    }
}

TEST_F(FramePrimitives, ArcOfAFullTurnIsThirtySevenPointsAndNothingWhenReversedOrOutside) {
    platform::SetColor(4);
    graphics::FrameArc(frame, 0, 0, 1.2, 90, 0, 0, 360, 36, 2, 1);
    EXPECT_GT(Count(2), 200);
    EXPECT_EQ(GetColor(), 2);
    platform::ClearDevice();
    // The page is cleared only once for the three arcs that must draw nothing, since the count has
    // to stay at zero throughout.
    graphics::FrameArc(frame, 0, 0, 1.2, 90, 0, 360, 0, 36, 2, 1);
    EXPECT_EQ(Count(2), 0);
    // The radius of 4 reaches back to x = 1, inside the window, so it is the centre at x = 5 that
    // rules the arc out.
    graphics::FrameArc(frame, 5, 0, 4.0, 90, 0, 0, 360, 36, 2, 1);  // centre outside
    EXPECT_EQ(Count(2), 0);
    graphics::FrameArc(frame, 0, 0, 1.2, 90, 0, 0, 360, 0, 2, 1);  // no segments
    EXPECT_EQ(Count(2), 0);
}

// The height of the tilted circle follows the sine of the angle: 90 degrees gives the full circle,
// 30 degrees half its height.
TEST_F(FramePrimitives, ArcIsRoundOnSquareUnitsAndTiltFlattensIt) {
    UseSquareUnits();
    graphics::FrameArc(frame, 0, 0, 1.2, 90, 0, 0, 360, 36, 2, 1);
    auto box = BoundsOf(2);
    const int width = box.right - box.left, height = box.bottom - box.top;
    EXPECT_NEAR(width, height, 1);
    platform::ClearDevice();
    graphics::FrameArc(frame, 0, 0, 1.2, 30, 0, 0, 360, 36, 2, 1);
    box = BoundsOf(2);
    EXPECT_NEAR(box.bottom - box.top, (box.right - box.left) / 2.0, 1.5);
}

// Letters are 8 pixels wide, so 40 of them span at most 320 pixels, and more than 312 rules out a
// cut to 39. All 45 would need 360 pixels, which still fit on the screen from the window's left
// edge, so the screen's edge cannot be what shortens the text.
TEST_F(FramePrimitives, TextIsCutToFortyCharacters) {
    graphics::TextStyle style;
    graphics::InitTextStyle(style);
    style.horizJustify = 0;
    style.vertJustify = 2;
    style.sizeFactor = 1.0;
    style.colour = 15;
    const std::string text(45, 'H');
    graphics::FrameText(frame, style, model::ToDouble(frame.windowXMin), 0, text);
    const auto box = BoundsOf(15);
    EXPECT_LE(box.right - box.left + 1, 40 * 8);
    EXPECT_GT(box.right - box.left + 1, 39 * 8);
}

// FrameText leaves its character size set, so the width of ten letters afterwards shows the size
// it used. The same width is then measured at the expected number of tenths. 1.25 is exact in
// binary, so 12.5 is a true half and must become 13, while 12.4 becomes 12.
TEST_F(FramePrimitives, TextSizesRoundHalvesAwayFromZero) {
    graphics::TextStyle style;
    graphics::InitTextStyle(style);
    style.font = platform::kTriplexFont;
    const struct {
        double factor;
        int tenths;
    } cases[] = {{1.0, 10}, {1.24, 12}, {1.25, 13}};
    for (const auto& c : cases) {
        style.sizeFactor = c.factor;
        graphics::FrameText(frame, style, 0, 0, "H");
        const int applied = platform::TextWidth("HHHHHHHHHH");
        platform::SetUserCharSize(c.tenths, 10, c.tenths, 10);
        EXPECT_EQ(platform::TextWidth("HHHHHHHHHH"), applied) << c.factor;
    }
}

TEST_F(FramePrimitives, ApplyTextStyleScalesByTheBoxHeight) {
    graphics::TextStyle style;
    graphics::InitTextStyle(style);
    style.font = platform::kTriplexFont;
    graphics::ApplyTextStyle(frame, style);  // 1.4 * 15.3 rounds to 21
    const int applied = platform::TextWidth("HHHHHHHHHH");
    platform::SetUserCharSize(21, 17, 21, 17);
    EXPECT_EQ(platform::TextWidth("HHHHHHHHHH"), applied);
    // The test sets no colour of its own, so 14 comes from InitTextStyle.
    EXPECT_EQ(GetColor(), 14);
}

TEST_F(FramePrimitives, FloodFillUsesTheUnrotatedSeed) {
    // A small box around the unrotated seed, and nothing around the rotated
    // one: the fill must stay inside the box.
    platform::SetColor(1);
    frame.rotationDeg = ToReal48(90);
    model::UpdateScreenTransform(frame);
    // WorldToScreen takes one coordinate at a time, so the turn of 90 degrees does not enter into
    // this position.
    const int px = platform::ToPixel(model::WorldToScreen(1.0, 'x', frame));
    const int py = platform::ToPixel(model::WorldToScreen(0.0, 'y', frame));
    // The outline is 7 pixels square, which leaves 5 by 5, or 25, pixels to fill. It is drawn in
    // colour 1, the border colour given to the fill below.
    platform::Line(px - 3, py - 3, px + 3, py - 3);
    platform::Line(px + 3, py - 3, px + 3, py + 3);
    platform::Line(px + 3, py + 3, px - 3, py + 3);
    platform::Line(px - 3, py + 3, px - 3, py - 3);
    graphics::FrameFloodFill(frame, 1.0, 0.0, 1, 6, platform::kSolidFill);
    EXPECT_EQ(Count(6), 25);
    graphics::FrameFloodFill(frame, 50.0, 0.0, 1, 7, platform::kSolidFill);  // outside
    EXPECT_EQ(Count(7), 0);
}

TEST_F(FramePrimitives, RectangleLeavesItsColourAndThicknessSet) {
    graphics::FrameRectangle(frame, -1, -1, 1, 1, 3, 3);
    EXPECT_EQ(GetColor(), 3);
    const auto box = BoundsOf(3);
    EXPECT_GT(box.right - box.left, 100);
    // A one-pixel line on row 340 would leave row 339 untouched. Colour there shows that the
    // rectangle's thickness is still in force.
    platform::Line(0, 340, 10, 340);
    EXPECT_EQ(Pixel(5, 339), 3);  // still thick
}

TEST_F(FramePrimitives, ClearGraphicsPageIsBlackAndLeavesYellow) {
    // Starts from a page filled with another background colour, so that the black found afterwards
    // must come from ClearGraphicsPage.
    platform::SetBkColor(4);
    platform::ClearDevice();
    graphics::ClearGraphicsPage();
    EXPECT_EQ(Count(0), platform::kScreenWidth * platform::kScreenHeight);
    EXPECT_EQ(GetColor(), 14);
}

}  // namespace

// Lines, clipping, pixels and flood fill on the graphics page.
#include <gtest/gtest.h>

#include <limits>

#include "platform/graphics_drawing.hpp"
#include "support/graphics_fixture.hpp"

namespace {

using namespace platform;

// Draws lines, pixels and fills on the graphics page and checks them by counting the pixels of one
// colour and probing single ones. Colour, line style, fill style and viewport stay set from call
// to call, so each test makes its settings before the drawing that depends on them. Parts that
// must be told apart get colours of their own, and the page is cleared where a colour is counted
// afresh.
class Drawing : public testing_support::GraphicsTest {};

TEST_F(Drawing, StartsWithTheLibraryDefaults) {
    EXPECT_EQ(GetColor(), 15);
    EXPECT_EQ(GetBkColor(), 0);
    EXPECT_EQ(GetMaxX(), 639);
    EXPECT_EQ(GetMaxY(), 349);
    EXPECT_EQ(Count(0), kScreenWidth * kScreenHeight);
}

TEST_F(Drawing, LinesLightOnePixelPerStepOfTheLongerAxis) {
    // The count is the larger of the two distances plus one, since both ends are lit: from 100,50
    // to 80,90 that is 40 + 1 = 41.
    const struct {
        int x1, y1, x2, y2, pixels;
    } cases[] = {{10, 10, 20, 10, 11}, {10, 10, 10, 30, 21}, {0, 0, 9, 3, 10},
                 {9, 3, 0, 0, 10},     {5, 5, 5, 5, 1},      {100, 50, 80, 90, 41}};
    for (const auto& c : cases) {
        ClearDevice();
        SetColor(4);
        Line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Count(4), c.pixels) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(Pixel(c.x1, c.y1), 4);
        EXPECT_EQ(Pixel(c.x2, c.y2), 4);
    }
}

TEST_F(Drawing, ClippedLinesKeepTheirPixelsInsideAndFarEndsCostNothing) {
    SetColor(2);
    Line(-100, 175, 739, 175);
    const int whole = Count(2);
    EXPECT_EQ(whole, 640);
    ClearDevice();
    // The same line drawn from far beyond the screen: the pixels inside are
    // those of the unclipped line.
    Line(-1000000000, 0, 1000000000, 349);
    // The line climbs so slowly that it lights one pixel in each of the 640 columns.
    EXPECT_EQ(Count(2), 640);
    ClearDevice();
    // The distance between these ends does not fit in an int. One pixel per column is the most
    // such a line may light.
    Line(std::numeric_limits<int>::min(), std::numeric_limits<int>::min(),
         std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    EXPECT_LE(Count(2), 640);
    ClearDevice();
    Line(-50, -50, -10, -10);
    EXPECT_EQ(Count(2), 0);
}

TEST_F(Drawing, TheViewportMovesTheOriginAndClipsWhenAsked) {
    SetViewPort(100, 50, 199, 99, true);
    SetColor(5);
    Line(0, 0, 500, 0);
    // The corners are inclusive, so columns 100 to 199 keep 100 pixels of the 501 drawn.
    EXPECT_EQ(Count(5), 100);
    EXPECT_EQ(Pixel(100, 50), 5);
    EXPECT_EQ(Pixel(200, 50), 0);
    SetViewPort(100, 50, 199, 99, false);
    Line(0, 10, 500, 10);
    // Without clipping the origin still moves: 200,10 in the viewport is 300,60 on the screen.
    EXPECT_EQ(Pixel(300, 60), 5);
    SetBkColor(3);
    SetViewPort(10, 10, 19, 19, true);
    ClearViewPort();
    EXPECT_EQ(Count(3), 100);
}

TEST_F(Drawing, ThickLinesAreThreePixelsWide) {
    SetColor(1);
    SetLineStyle(kSolidLine, 0, kThickWidth);
    Line(10, 20, 30, 20);
    // The line is 21 pixels long and three rows deep, 63 in all: thickness adds nothing at the
    // ends.
    EXPECT_EQ(Count(1), 63);
    EXPECT_EQ(Pixel(20, 19), 1);
    EXPECT_EQ(Pixel(20, 21), 1);
    ClearDevice();
    Line(50, 10, 50, 30);
    EXPECT_EQ(Pixel(49, 20), 1);
    EXPECT_EQ(Pixel(51, 20), 1);
    EXPECT_EQ(Count(1), 63);
}

TEST_F(Drawing, PixelCoordinatesRoundHalvesAwayFromZeroAndSaturate) {
    // The limit of 1 << 29 leaves room for the difference of two saturated coordinates, at most 1
    // << 30, in an int.
    const struct {
        double in;
        int out;
    } cases[] = {{0.5, 1},
                 {-0.5, -1},
                 {1.49, 1},
                 {-2.5, -3},
                 {2.5, 3},
                 {1e300, 1 << 29},
                 {-1e300, -(1 << 29)},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases) EXPECT_EQ(ToPixel(c.in), c.out) << c.in;
}

TEST_F(Drawing, FloodFillStopsAtTheBorderColourOnly) {
    // A box of colour 1 with a line of colour 2 across its inside.
    SetColor(1);
    Line(10, 10, 30, 10);
    Line(30, 10, 30, 30);
    Line(30, 30, 10, 30);
    Line(10, 30, 10, 10);
    SetColor(2);
    Line(11, 20, 29, 20);
    SetFillStyle(kSolidFill, 4);
    FloodFill(20, 15, 1);
    EXPECT_EQ(Count(4), 19 * 19);  // the line of colour 2 is filled over
    EXPECT_EQ(Pixel(5, 5), 0);
    // Filling with the border colour itself ends too.
    SetFillStyle(kSolidFill, 1);
    FloodFill(20, 15, 1);
    // The border is a ring of 4 * 20 = 80 pixels, its corners shared, around the 361 inside.
    EXPECT_EQ(Count(1), 80 + 19 * 19);
    // A seed on the border fills nothing.
    SetFillStyle(kSolidFill, 6);
    FloodFill(10, 10, 1);
    EXPECT_EQ(Count(6), 0);
}

TEST_F(Drawing, FloodFillIsFourConnectedAndCoversTheWholeScreen) {
    SetColor(1);
    Line(0, 100, 100, 0);  // a diagonal leaks to 8-connected fills only
    SetFillStyle(kSolidFill, 6);
    FloodFill(0, 0, 1);
    const int above = Count(6);
    // The triangle above the diagonal holds 100 * 101 / 2 = 5050 pixels; a leak would take nearly
    // the whole screen.
    EXPECT_GT(above, 4000);
    EXPECT_LT(above, 5200);
    EXPECT_EQ(Pixel(639, 349), 0);
    FloodFill(639, 349, 1);
    EXPECT_EQ(Count(0), 0);
}

TEST_F(Drawing, FillPatternsMixTheFillAndBackgroundColours) {
    SetFillStyle(7, 12);  // hatch
    // Nothing on the page has colour 15, so the fill meets no border and reaches every edge.
    FloodFill(300, 100, 15);
    EXPECT_GT(Count(12), 0);
    EXPECT_GT(Count(0), 0);
    EXPECT_EQ(Count(12) + Count(0), kScreenWidth * kScreenHeight);
}

TEST_F(Drawing, TheCurrentPositionMovesWithLineToAndMoves) {
    MoveTo(10, 20);
    MoveRel(5, -5);
    EXPECT_EQ(GetX(), 15);
    EXPECT_EQ(GetY(), 15);
    SetColor(9);
    LineTo(25, 15);
    EXPECT_EQ(GetX(), 25);
    EXPECT_EQ(Count(9), 11);
    PutPixel(-1, 0, 9);
    // In a page stored row by row, 640,0 would land on the first pixel of the next row, so the
    // count must stay at 11.
    PutPixel(640, 0, 9);
    EXPECT_EQ(Count(9), 11);
    EXPECT_EQ(GetPixel(20, 15), 9);
    EXPECT_EQ(GetPixel(-5, 1000), 0);
}

}  // namespace

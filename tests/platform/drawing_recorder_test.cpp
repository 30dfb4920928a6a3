// The drawing recorder: what the drawing library tells it, and what of a
// recording still shows on the page.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/drawing_recorder.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/graphics_library.hpp"
#include "platform/graphics_text.hpp"
#include "support/graphics_fixture.hpp"

namespace {

using namespace platform;

Image Replayed(const std::vector<DrawnShape>& shapes, int page) {
    Image image(kScreenWidth * kScreenHeight, 0);
    const Canvas canvas{image, kScreenWidth, kScreenHeight};
    for (const DrawnShape& shape : shapes) {
        if (shape.page == page) PaintShape(canvas, shape);
    }
    return image;
}

int Differences(const Image& a, const Image& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
}

class Recording : public testing_support::GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        InstallDrawingRecorder(&recording_);
    }
    void TearDown() override { InstallDrawingRecorder(nullptr); }

    const Image& Page(int page) { return Display().pages[page]; }

    ShapeRecording recording_;
};

// Everything the library paints reaches the recorder: the page painted again
// from the recording alone is the page.
TEST_F(Recording, ReplayingTheRecordingPaintsBothPagesAgain) {
    SetColor(4);
    Line(-30, 10, 700, 200);
    SetLineStyle(kSolidLine, 0, kThickWidth);
    Line(20, 300, 90, 250);
    Line(200, 20, 210, 120);
    SetLineStyle(kSolidLine, 0, kNormalWidth);
    SetViewPort(300, 100, 500, 250, true);
    MoveTo(-20, -20);
    LineTo(180, 140);
    PutPixel(5, 7, 13);
    PutPixel(400, 7, 13);  // outside the viewport: clipped away
    SetColor(2);
    Line(0, 0, 200, 0);
    Line(200, 0, 200, 150);
    Line(200, 150, 0, 150);
    Line(0, 150, 0, 0);
    SetFillStyle(9, 11);  // a pattern: fill and background pixels alike
    FloodFill(50, 30, 2);
    SetViewPort(0, 0, kScreenWidth - 1, kScreenHeight - 1, true);
    SetTextStyle(kSmallFont, kHorizontalDirection, kUserCharSize);
    SetUserCharSize(23, 17, 23, 17);
    SetColor(14);
    OutTextXY(37, 201, "F(x) = -0.25x + {3/2}");
    SetTextStyle(kDefaultFont, kHorizontalDirection, 2);
    OutTextXY(10, 320, "8x8 @");
    SetViewPort(20, 330, 120, 345, false);
    SetBkColor(6);
    ClearViewPort();
    SetActivePage(1);
    SetViewPort(0, 0, kScreenWidth - 1, kScreenHeight - 1, true);
    SetColor(9);
    Line(0, 349, 639, 0);
    SetBkColor(1);
    ClearDevice();
    Line(5, 5, 600, 40);

    for (const int page : {0, 1}) {
        EXPECT_EQ(Differences(Replayed(recording_.shapes, page), Page(page)), 0) << "page " << page;
    }
}

TEST_F(Recording, ShapesAreToldInScreenPixelsWithTheirPageColourAndClip) {
    SetViewPort(100, 50, 199, 99, true);
    SetColor(20);  // the library keeps four bits
    Line(0, 0, 10, 5);
    SetLineStyle(kSolidLine, 0, kThickWidth);
    LineTo(-3, 8);
    PutPixel(1, 2, 7);
    SetBkColor(3);
    ClearViewPort();
    SetActivePage(1);
    SetViewPort(0, 0, kScreenWidth - 1, kScreenHeight - 1, false);
    ClearDevice();

    const ClipBox viewPort{100, 50, 199, 99}, screen{0, 0, 639, 349};
    const struct {
        ShapeKind kind;
        int page, colour;
        bool thick;
        ClipBox clip;
        long long x1, y1, x2, y2;
    } expected[] = {
        {ShapeKind::Line, 0, 4, false, viewPort, 100, 50, 110, 55},
        {ShapeKind::Line, 0, 4, true, viewPort, 100, 50, 97, 58},  // from the current position
        {ShapeKind::Pixel, 0, 7, false, viewPort, 101, 52, 101, 52},
        {ShapeKind::Rectangle, 0, 3, false, screen, 100, 50, 199, 99},
        {ShapeKind::Rectangle, 1, 3, false, screen, 0, 0, 639, 349},
    };
    ASSERT_EQ(recording_.shapes.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const DrawnShape& shape = recording_.shapes[i];
        const auto& e = expected[i];
        EXPECT_EQ(shape.kind, e.kind);
        EXPECT_EQ(shape.page, e.page);
        EXPECT_EQ(shape.colour, e.colour);
        EXPECT_EQ(shape.thick, e.thick);
        EXPECT_FALSE(shape.textStroke);
        EXPECT_EQ(shape.clip.left, e.clip.left);
        EXPECT_EQ(shape.clip.top, e.clip.top);
        EXPECT_EQ(shape.clip.right, e.clip.right);
        EXPECT_EQ(shape.clip.bottom, e.clip.bottom);
        EXPECT_EQ(std::vector<long long>({shape.x1, shape.y1, shape.x2, shape.y2}),
                  std::vector<long long>({e.x1, e.y1, e.x2, e.y2}));
        // Drawn from whole pixels: nothing more exact to keep.
        EXPECT_EQ(shape.from.x, static_cast<double>(e.x1));
        EXPECT_EQ(shape.to.y, static_cast<double>(e.y2));
    }
}

// A vector picture draws letters where they were meant to be, so strokes
// keep their ends before rounding, and those round to the painted pixels.
TEST_F(Recording, LetterStrokesKeepTheirEndsBeforeRounding) {
    SetViewPort(7, 3, kScreenWidth - 1, kScreenHeight - 1, true);
    SetTextStyle(kSmallFont, kHorizontalDirection, kUserCharSize);
    SetUserCharSize(23, 17, 23, 17);
    SetTextJustify(kCentreText, kCentreText);
    OutTextXY(300, 100, "G(x) = 3x + 4");
    ASSERT_FALSE(recording_.shapes.empty());
    bool anyFraction = false;
    for (const DrawnShape& shape : recording_.shapes) {
        ASSERT_TRUE(shape.textStroke);
        ASSERT_EQ(shape.kind, ShapeKind::Line);
        // Rounded within the viewport, then moved to the screen.
        EXPECT_EQ(ToPixel(shape.from.x - 7) + 7, shape.x1);
        EXPECT_EQ(ToPixel(shape.from.y - 3) + 3, shape.y1);
        EXPECT_EQ(ToPixel(shape.to.x - 7) + 7, shape.x2);
        EXPECT_EQ(ToPixel(shape.to.y - 3) + 3, shape.y2);
        anyFraction = anyFraction || shape.from.x != std::floor(shape.from.x) ||
                      shape.from.y != std::floor(shape.from.y);
    }
    EXPECT_TRUE(anyFraction);
}

// A drawing's line is painted between its ends rounded, as Line paints
// them; the recorder sees the ends themselves, or the painted ones where a
// real end lies beyond the pixel range.
TEST_F(Recording, DrawingLinesKeepTheirEndsBeforeRoundingWhereTheyAreNearTheScreen) {
    const struct {
        double x1, y1, x2, y2;
        bool real;
    } cases[] = {
        {10.4, 20.6, 300.5, 120.25, true},
        {-2.5, 349.49, 639.5, 0.2, true},
        {10.4, 20.6, 1e30, 120.25, false},
        {10.4, std::nan(""), 30, 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x1 + c.y2);
        ClearDevice();
        SetViewPort(7, 3, kScreenWidth - 1, kScreenHeight - 1, true);
        LineBetween(c.x1, c.y1, c.x2, c.y2);
        const Image drawn = Page(0);
        ClearDevice();
        SetViewPort(7, 3, kScreenWidth - 1, kScreenHeight - 1, true);
        Line(ToPixel(c.x1), ToPixel(c.y1), ToPixel(c.x2), ToPixel(c.y2));
        EXPECT_EQ(Differences(drawn, Page(0)), 0);
        const DrawnShape painted = recording_.shapes.back();
        recording_.shapes.clear();
        LineBetween(c.x1, c.y1, c.x2, c.y2);
        ASSERT_EQ(recording_.shapes.size(), 1u);
        const DrawnShape& told = recording_.shapes.back();
        EXPECT_FALSE(told.textStroke);
        EXPECT_EQ(told.x1, painted.x1);
        EXPECT_EQ(told.y2, painted.y2);
        if (c.real) {
            EXPECT_EQ(told.from.x, c.x1 + 7);
            EXPECT_EQ(told.from.y, c.y1 + 3);
            EXPECT_EQ(told.to.x, c.x2 + 7);
            EXPECT_EQ(told.to.y, c.y2 + 3);
        } else {
            EXPECT_EQ(told.from.x, static_cast<double>(painted.x1));
            EXPECT_EQ(told.to.y, static_cast<double>(painted.y2));
        }
    }
}

// Words written are told as words too: where the line of text starts on its
// baseline, how wide and tall it is, in its colour and on its page.
TEST_F(Recording, TextIsToldWithItsPlaceAndSize) {
    SetViewPort(7, 3, kScreenWidth - 1, kScreenHeight - 1, true);
    SetColor(kLightBlue);
    SetTextStyle(kSmallFont, kHorizontalDirection, kUserCharSize);
    SetUserCharSize(23, 17, 23, 17);
    SetTextJustify(kLeftText, kBottomText);
    OutTextXY(100, 50, "G(x) = 3x");
    const int width = TextWidth("G(x) = 3x"), height = TextHeight("G");
    SetTextStyle(kDefaultFont, kHorizontalDirection, 1);
    SetTextJustify(kLeftText, kTopText);
    OutTextXY(10, 200, "pi");
    ASSERT_EQ(recording_.texts.size(), 2u);
    const WrittenText& stroked = recording_.texts[0];
    EXPECT_EQ(stroked.text, "G(x) = 3x");
    EXPECT_EQ(stroked.colour, kLightBlue);
    EXPECT_EQ(stroked.left, 107);
    EXPECT_EQ(stroked.baseline, 53);
    EXPECT_NEAR(stroked.width, width, 0.5);
    EXPECT_NEAR(stroked.capHeight, height, 0.5);
    // The strokes lie within the width told, above the baseline.
    for (const DrawnShape& shape : recording_.shapes) {
        if (!shape.textStroke) continue;
        EXPECT_GE(shape.from.x, stroked.left - 0.5);
        EXPECT_LE(shape.from.x, stroked.left + stroked.width + 0.5);
        EXPECT_LE(shape.from.y, stroked.baseline + 0.5 * stroked.capHeight);
    }
    const WrittenText& bitmap = recording_.texts[1];
    EXPECT_EQ(bitmap.text, "pi");
    EXPECT_EQ(bitmap.left, 17);
    EXPECT_EQ(bitmap.baseline, 203 + 7);
    EXPECT_EQ(bitmap.width, 16);
}

TEST_F(Recording, NothingIsToldOnceTheRecorderIsRemovedOrTheMachineIsNew) {
    InstallDrawingRecorder(nullptr);
    Line(0, 0, 100, 100);
    EXPECT_TRUE(recording_.shapes.empty());
    InstallDrawingRecorder(&recording_);
    Start();
    EXPECT_FALSE(RecorderInstalled());
}

DrawnShape LineShape(int colour, long long x1, long long y1, long long x2, long long y2,
                     int page = 1) {
    DrawnShape shape;
    shape.page = page;
    shape.colour = colour;
    shape.clip = {0, 0, kScreenWidth - 1, kScreenHeight - 1};
    shape.x1 = x1;
    shape.y1 = y1;
    shape.x2 = x2;
    shape.y2 = y2;
    shape.from = {static_cast<double>(x1), static_cast<double>(y1)};
    shape.to = {static_cast<double>(x2), static_cast<double>(y2)};
    return shape;
}

// Kept by the ends they were drawn between.
std::vector<std::vector<long long>> Ends(const std::vector<DrawnShape>& shapes) {
    std::vector<std::vector<long long>> ends;
    for (const DrawnShape& s : shapes) ends.push_back({s.colour, s.x1, s.y1, s.x2, s.y2});
    return ends;
}

// A progress bar drawn and then erased must not come back in a vector
// picture, where a stroke over a stroke leaves a fringe.
TEST(VisibleShapes, AShapePaintedOverEverywhereIsLeftOutAndOnePartlyCoveredStays) {
    const std::vector<DrawnShape> shapes = {
        LineShape(14, 10, 300, 40, 300),  // the bar, then its eraser
        LineShape(14, 40, 300, 70, 300),
        LineShape(0, 5, 300, 80, 300),
        LineShape(10, 100, 20, 200, 20),  // crossed, and still showing
        LineShape(9, 150, 10, 150, 30),
        LineShape(12, 300, 40, 300, 40, 0),  // on the other page
        LineShape(13, 10, 300, 20, 300, 0),
    };
    const Image page = Replayed(shapes, 1);
    EXPECT_EQ(Ends(VisibleShapes(shapes, 1, page)), Ends({shapes[2], shapes[3], shapes[4]}));
    EXPECT_EQ(Ends(VisibleShapes(shapes, 0, Replayed(shapes, 0))), Ends({shapes[5], shapes[6]}));
}

TEST(VisibleShapes, PixelsNoShapeExplainsFollowAsRunsAlongTheirRows) {
    const std::vector<DrawnShape> shapes = {LineShape(10, 100, 20, 200, 20)};
    Image page = Replayed(shapes, 1);
    for (int x = 5; x <= 8; ++x) page[100 * kScreenWidth + x] = 3;  // console text, say
    page[100 * kScreenWidth + 9] = 4;
    page[20 * kScreenWidth + 150] = 0;  // rubbed out by something unheard
    const std::vector<DrawnShape> visible = VisibleShapes(shapes, 1, page);
    ASSERT_EQ(visible.size(), 4u);
    EXPECT_EQ(visible[0].kind, ShapeKind::Line);
    const std::vector<std::vector<long long>> runs = {
        {0, 150, 20, 150, 20}, {3, 5, 100, 8, 100}, {4, 9, 100, 9, 100}};
    EXPECT_EQ(Ends({visible.begin() + 1, visible.end()}), runs);
    for (std::size_t i = 1; i < visible.size(); ++i)
        EXPECT_EQ(visible[i].kind, ShapeKind::Rectangle);
    EXPECT_EQ(Differences(Replayed(visible, 1), page), 0);
}

}  // namespace

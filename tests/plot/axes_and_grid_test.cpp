// The coordinate reference of the plots: tick arithmetic, label texts, and
// what the axes and the polar grid draw on a plot frame.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "graphics/frame_primitives.hpp"
#include "graphics/standard_frame.hpp"
#include "graphics/text_style.hpp"
#include "model/numeric_helpers.hpp"
#include "plot/axes_and_grid.hpp"
#include "plot/plot_screen.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/graphics_library.hpp"
#include "platform/graphics_text.hpp"
#include "platform/keyboard.hpp"
#include "support/graphics_fixture.hpp"

namespace {

using model::ToReal48;

constexpr int kRed = platform::kLightRed;

model::CalibrationRecord DefaultFrame() {
    model::CalibrationRecord frame{};
    graphics::SetDefaultCalibration(frame, 639, 349);
    return frame;
}

// The plot frames, as the plot screen builds them.
model::CalibrationRecord RectFrame(double xMin, double xMax, double yMin, double yMax) {
    model::CalibrationRecord frame = DefaultFrame();
    plot::SetRectWindow(frame, xMin, yMin, xMax, yMax);
    return frame;
}

model::CalibrationRecord PolarFrame(double radius) {
    model::CalibrationRecord frame = DefaultFrame();
    plot::SetPolarWindow(frame, radius);
    return frame;
}

graphics::TextStyle PlotStyle() {
    graphics::TextStyle style;
    graphics::InitTextStyle(style);
    style.font = platform::kSmallFont;
    style.sizeFactor = 1.0;
    style.colour = kRed;
    return style;
}

// ---- Tick arithmetic -------------------------------------------------------

TEST(TickExponent, IsTheDecimalExponentOfHalfTheSpan) {
    const struct {
        double span;
        int n;
        // clang-format off
    } cases[] = {
        {19.998, 0}, {13.846, 0}, {25, 1},     {1.5, -1},   {2, 0},     {1.99, -1},
        {20, 1},     {200, 2},    {0.6, -1},   {0.019, -3}, {-19.998, 0},  // a reversed window
        {1.0023744672, -1},                                               // log -0.3
        {1999999.8, 5}, {3.4e38, 38}, {1e-45, -46},
        {2000, 3},   {2e6, 6},    {0.2, -2},  // at powers of ten: t = 3, 6 and exactly -1
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(plot::TickExponent(c.span), c.n) << c.span;
    }
}

// Log10 of zero would write its message and wait for the enter key; with no
// key to come, that wait would end the machine.
class TickExponentOfNothing : public testing_support::MachineTest {};

TEST_F(TickExponentOfNothing, IsZeroWithoutAConsoleMessage) {
    int n = -1;
    EXPECT_NO_THROW(n = plot::TickExponent(0.0));
    EXPECT_EQ(n, 0);
    EXPECT_NO_THROW(n = plot::TickExponent(-0.0));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(Row(1), testing_support::Padded(""));
}

TEST(TickValue, CountsFromTheMajorTickNearestTheWindowsStart) {
    const struct {
        double lo, hi;
        int n, m, j;
        double value;
        // clang-format off
    } cases[] = {
        {-9.999, 9.999, 0, 0, 0, -9},   {-9.999, 9.999, 0, 18, 0, 9},
        {-9.999, 9.999, 0, 0, 5, -8.5}, {-9.999, 9.999, 0, 9, 1, 0.1},
        {-9.999, 9.999, 0, -1, 0, -10}, {0, 25, 1, 2, 0, 20},
        {0, 25, 1, 0, 3, 3},            {-0.75, 0.75, -1, 0, 0, -0.7},
        {-0.75, 0.75, -1, 7, 0, 0},     {-0.75, 0.75, -1, 14, 0, 0.7},
        {0.3, 5, 0, 1, 0, 1},           // q truncates toward zero
        {9.999, -9.999, 0, 0, 0, 10},   // a reversed window counts one further
        {-6.923, 6.923, 0, 12, 0, 6},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_NEAR(plot::TickValue(c.lo, c.hi, c.n, c.m, c.j), c.value, 1e-12)
            << c.lo << ".." << c.hi << " m " << c.m << " j " << c.j;
    }
}

TEST(AxisRange, TakesEachAxisFromItsOwnWindowSide) {
    const auto frame = RectFrame(0, 25, -0.75, 0.75);
    const plot::AxisBounds x = plot::AxisRange(frame, 'x');
    const plot::AxisBounds y = plot::AxisRange(frame, 'y');
    EXPECT_EQ(x.lo, 0);
    EXPECT_EQ(x.hi, 25);
    EXPECT_EQ(x.n, 1);
    EXPECT_NEAR(y.lo, -0.75, 1e-9);
    EXPECT_NEAR(y.hi, 0.75, 1e-9);
    EXPECT_EQ(y.n, -1);
}

TEST(LabelText, IsFixedPointWithTheDecimalsOfTheStep) {
    const struct {
        double v;
        int n;
        const char* text;
        // clang-format off
    } cases[] = {
        {2, 0, "2"},
        {-0.5, -1, "-0.5"},
        {0, -1, "0.0"},
        {-0.0, -1, "0.0"},
        {-9, 0, "-9"},
        {20, 1, "20"},
        {0.05, -2, "0.05"},
        {-7 * 0.1, -1, "-0.7"},                 // as the tick arithmetic computes it
        {(-7 + 4) * std::pow(10.0, -1), -1, "-0.3"},
        {0.7000000000000001, -1, "0.7"},
        {1500000, 5, "1500000"},
        {3e-5, -5, "0.00003"},
        {1e38, 37, "99999999999999997748809823456034029568"},  // no exponent, ever
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(plot::LabelText(c.v, c.n), c.text) << c.v << " n " << c.n;
    }
}

TEST(SpanLeadsWithOne, LooksAtTheFirstDigitOfTheWindowWidth) {
    const struct {
        double xMin, xMax;
        bool result;
        // clang-format off
    } cases[] = {
        {-9.999, 9.999, true}, {-0.75, 0.75, true}, {0, 25, false},  {0, 13.846, true},
        {0, 0.19, true},       {0, 0.25, false},    {0, 100, true},  {0, 9.5, false},
        {0, 1.99, true},       {0, 0.003, false},   {0, 1000, true}, {0, 10, true},
        {0, 2, true},  // the threshold 0.30103 lies just above log10 2
        {0, 0, false},         {5, -5, false},      // no width: never loops
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(plot::SpanLeadsWithOne(RectFrame(c.xMin, c.xMax, -1, 1)), c.result)
            << c.xMin << ".." << c.xMax;
    }
}

// ---- Drawing ---------------------------------------------------------------

class Axes : public testing_support::GraphicsTest {
protected:
    using Image = platform::Image;

    Image Page() { return Display().pages[Display().activePage]; }
    static bool Lit(const Image& image, int x, int y) {
        if (x < 0 || y < 0 || x >= platform::kScreenWidth || y >= platform::kScreenHeight) {
            return false;
        }
        return image[y * platform::kScreenWidth + x] != 0;
    }

    Image DrawReference(const model::CalibrationRecord& frame, char mode) {
        platform::ClearDevice();
        platform::SetColor(kRed);
        plot::DrawAxesOrGrid(frame, PlotStyle(), mode, kRed);
        return Page();
    }

    // Lists the cells of the area that differ between two pictures.
    static std::string Differences(const Image& a, const Image& b, int left, int top, int right,
                                   int bottom) {
        std::string found;
        int count = 0;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                if (Lit(a, x, y) == Lit(b, x, y)) continue;
                if (++count <= 8) found += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
            }
        }
        return count == 0 ? "" : std::to_string(count) + " pixels differ: " + found;
    }

    static int PixelX(const model::CalibrationRecord& frame, double v) {
        return platform::ToPixel(model::WorldToScreen(v, 'x', frame));
    }
    static int PixelY(const model::CalibrationRecord& frame, double v) {
        return platform::ToPixel(model::WorldToScreen(v, 'y', frame));
    }
};

struct LabelCase {
    char axis;
    double lo, hi;
    std::vector<std::pair<double, const char*>> labels;  // value and text
};

// Below the box (x) or left of it (y), the axes show exactly these labels:
// compared with the texts written on their own where the labels belong.
TEST_F(Axes, LabelsAreExactlyTheExpectedTextsAtTheirTicks) {
    // clang-format off
    const LabelCase cases[] = {
        {'x', -9.999, 9.999,
         {{-9, "-9"}, {-7, "-7"}, {-5, "-5"}, {-3, "-3"}, {-1, "-1"}, {0, "0"},
          {1, "1"}, {3, "3"}, {5, "5"}, {7, "7"}, {9, "9"}}},
        {'x', 0, 25, {{0, "0"}, {10, "10"}, {20, "20"}}},
        {'x', -0.75, 0.75,
         {{-0.7, "-0.7"}, {-0.5, "-0.5"}, {-0.3, "-0.3"}, {-0.1, "-0.1"}, {0, "0.0"},
          {0.1, "0.1"}, {0.3, "0.3"}, {0.5, "0.5"}, {0.7, "0.7"}}},
        {'y', -6.923, 6.923,
         {{-6, "-6 "}, {-5, "-5 "}, {-4, "-4 "}, {-3, "-3 "}, {-2, "-2 "}, {-1, "-1 "},
          {0, "0 "}, {1, "1 "}, {2, "2 "}, {3, "3 "}, {4, "4 "}, {5, "5 "}, {6, "6 "}}},
        {'y', -0.75, 0.75,
         {{-0.7, "-0.7 "}, {-0.6, "-0.6 "}, {-0.5, "-0.5 "}, {-0.4, "-0.4 "}, {-0.3, "-0.3 "},
          {-0.2, "-0.2 "}, {-0.1, "-0.1 "}, {0, "0.0 "}, {0.1, "0.1 "}, {0.2, "0.2 "},
          {0.3, "0.3 "}, {0.4, "0.4 "}, {0.5, "0.5 "}, {0.6, "0.6 "}, {0.7, "0.7 "}}},
        // Edges typed as tick values are stored a hair inside them; their
        // ticks are still drawn and labelled.
        {'x', -0.03, 0.05,
         {{-0.03, "-0.03"}, {-0.02, "-0.02"}, {-0.01, "-0.01"}, {0, "0.00"}, {0.01, "0.01"},
          {0.02, "0.02"}, {0.03, "0.03"}, {0.04, "0.04"}, {0.05, "0.05"}}},
        {'y', -0.03, 0.05,
         {{-0.03, "-0.03 "}, {-0.02, "-0.02 "}, {-0.01, "-0.01 "}, {0, "0.00 "}, {0.01, "0.01 "},
          {0.02, "0.02 "}, {0.03, "0.03 "}, {0.04, "0.04 "}, {0.05, "0.05 "}}},
        // Where every other label goes, an edge tick keeps the alternation:
        // labelled when it falls on a labelled step, not otherwise.
        {'x', -0.7, 0.7,
         {{-0.6, "-0.6"}, {-0.4, "-0.4"}, {-0.2, "-0.2"}, {0, "0.0"}, {0.2, "0.2"},
          {0.4, "0.4"}, {0.6, "0.6"}}},
        {'x', -0.3, 1.2,
         {{-0.2, "-0.2"}, {0, "0.0"}, {0.2, "0.2"}, {0.4, "0.4"}, {0.6, "0.6"}, {0.8, "0.8"},
          {1.0, "1.0"}, {1.2, "1.2"}}},
        {'x', -0.9, 0.6,
         {{-0.8, "-0.8"}, {-0.6, "-0.6"}, {-0.4, "-0.4"}, {-0.2, "-0.2"}, {0, "0.0"},
          {0.2, "0.2"}, {0.4, "0.4"}, {0.6, "0.6"}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The other axis keeps the standard window, whose labels lie elsewhere.
        const auto frame = c.axis == 'x' ? RectFrame(c.lo, c.hi, -6.923, 6.923)
                                         : RectFrame(-9.999, 9.999, c.lo, c.hi);
        const Image drawn = DrawReference(frame, 'R');
        platform::ClearDevice();
        graphics::TextStyle style = PlotStyle();
        for (const auto& [value, text] : c.labels) {
            if (c.axis == 'x') {
                style.horizJustify = 1;
                style.vertJustify = 2;
                graphics::FrameText(frame, style, value, -6.923 - 0.01 * 13.846, text);
            } else {
                style.horizJustify = 2;
                style.vertJustify = 1;
                graphics::FrameText(frame, style, -9.999, value, text);
            }
        }
        const Image expected = Page();
        const std::string where = std::string(1, c.axis) + " " + std::to_string(c.lo);
        if (c.axis == 'x') {
            EXPECT_EQ(Differences(drawn, expected, 0, 330, 571, 349), "") << where;
        } else {
            EXPECT_EQ(Differences(drawn, expected, 0, 0, 121, 329), "") << where;
        }
    }
}

TEST_F(Axes, MajorTicksGetGridLinesAndHalfwayTicksAreTwiceAsLong) {
    const auto frame = RectFrame(0, 25, 0, 25);
    const Image drawn = DrawReference(frame, 'R');
    const int left = PixelX(frame, 0), right = PixelX(frame, 25);
    const int bottom = PixelY(frame, 0), top = PixelY(frame, 25);
    ASSERT_EQ(left, 123);
    ASSERT_EQ(right, 567);
    ASSERT_EQ(top, 91);
    ASSERT_EQ(bottom, 328);
    // How far a tick reaches into the box from a side, in pixels.
    const auto reach = [&](int x, int y, int dx, int dy) {
        int n = 0;
        while (n < 1000 && Lit(drawn, x + dx * (n + 1), y + dy * (n + 1))) ++n;
        return n;
    };
    const double xTick = 0.01 * 25 * (bottom - top) / 25.0;  // pixels
    const double yTick = 0.006 * 25 * (right - left) / 25.0;
    for (int v = 0; v < 25; ++v) {  // 25 lies on the box's own sides
        const int x = PixelX(frame, v), y = PixelY(frame, v);
        if (v % 10 == 0) {
            EXPECT_EQ(reach(x, bottom, 0, -1), bottom - top) << "vertical grid line at " << v;
            EXPECT_EQ(reach(left, y, 1, 0), right - left) << "horizontal grid line at " << v;
            continue;
        }
        const double factor = v % 10 == 5 ? 2 : 1;
        EXPECT_NEAR(reach(x, bottom, 0, -1), factor * xTick, 1) << "bottom tick at " << v;
        EXPECT_NEAR(reach(x, top, 0, 1), factor * xTick, 1) << "top tick at " << v;
        EXPECT_NEAR(reach(left, y, 1, 0), factor * yTick, 1) << "left tick at " << v;
        EXPECT_NEAR(reach(right, y, -1, 0), factor * yTick, 1) << "right tick at " << v;
    }
    // Nothing between the ticks, and the whole reference is light red.
    EXPECT_EQ(reach(PixelX(frame, 2.5), bottom, 0, -1), 0);
    EXPECT_EQ(Count(kRed) + Count(0), platform::kScreenWidth * platform::kScreenHeight);
}

TEST_F(Axes, TheLetterXStandsRightOfTheBottomRightCorner) {
    const auto frame = RectFrame(-9.999, 9.999, -6.923, 6.923);
    const Image drawn = DrawReference(frame, 'R');
    platform::ClearDevice();
    graphics::TextStyle style = PlotStyle();
    style.horizJustify = 0;
    style.vertJustify = 1;
    graphics::FrameText(frame, style, 9.999 + 0.02 * 19.998, -6.923, "X");
    EXPECT_EQ(Differences(drawn, Page(), 569, 300, 639, 349), "");
    EXPECT_GT(Count(kRed), 10);
}

TEST_F(Axes, AKeyWaitingBeforehandLeavesTheBoxAndTheLetterOnly) {
    platform::TypeKeys({{'q', false}});
    const auto frame = RectFrame(-9.999, 9.999, -6.923, 6.923);
    const Image drawn = DrawReference(frame, 'R');
    platform::ClearDevice();
    graphics::FrameRectangle(frame, -9.999, -6.923, 9.999, 6.923, kRed, 1);
    graphics::TextStyle style = PlotStyle();
    style.horizJustify = 0;
    style.vertJustify = 1;
    graphics::FrameText(frame, style, 9.999 + 0.02 * 19.998, -6.923, "X");
    EXPECT_EQ(Differences(drawn, Page(), 0, 0, 639, 349), "");
    // The key is still there for the plot screen.
    ASSERT_TRUE(platform::KeyPressed());
    EXPECT_EQ(platform::ReadKey(), 'q');
}

TEST_F(Axes, AKeyWaitingBeforehandLeavesThePolarAreaEmpty) {
    platform::TypeKeys({{13, false}});
    DrawReference(PolarFrame(6.923), 'P');
    EXPECT_EQ(Count(0), platform::kScreenWidth * platform::kScreenHeight);
    EXPECT_TRUE(platform::KeyPressed());
}

TEST_F(Axes, AnyOtherModeDrawsNothing) {
    for (char mode : {'r', 'p', '\0', 'X'}) {
        DrawReference(RectFrame(-9.999, 9.999, -6.923, 6.923), mode);
        EXPECT_EQ(Count(0), platform::kScreenWidth * platform::kScreenHeight) << int(mode);
    }
}

// Circles at r = 1 .. 6, each open at the top by k = round(5 R / r) degrees
// on either side.
TEST_F(Axes, PolarCirclesHaveGapsAtTheTopAboutTenDegreesOfTheOuterRadiusLong) {
    const double radius = 6.923;
    const auto frame = PolarFrame(radius);
    const Image drawn = DrawReference(frame, 'P');
    const int gaps[] = {35, 17, 12, 9, 7, 6};
    const auto onCircle = [&](double r, double degrees) {
        const double a = degrees * model::kPi / 180;
        const double px = model::WorldToScreen(r * std::cos(a), 'x', frame);
        const double py = model::WorldToScreen(r * std::sin(a), 'y', frame);
        // Within a pixel of the point of the circle.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (Lit(drawn, static_cast<int>(std::lround(px)) + dx,
                        static_cast<int>(std::lround(py)) + dy)) {
                    return true;
                }
            }
        }
        return false;
    };
    for (int r = 1; r <= 6; ++r) {
        const int k = gaps[r - 1];
        // Angle from the top to the first drawn point, measured both ways. The
        // arc starts at 90 + k; it closes after whole 5-degree segments, so
        // on that side the gap may be up to 2.5 degrees shorter or longer.
        for (int side : {-1, 1}) {
            double first = 0;
            while (first < 90 && !onCircle(r, 90 + side * first)) first += 0.25;
            // One pixel of tolerance on the circle, in degrees at this radius.
            const double pixelsPerUnit = 295.0 / (2 * radius);  // across the polar box
            const double tolerance = 1.5 / (r * pixelsPerUnit) * 180 / model::kPi + 0.5;
            EXPECT_NEAR(first, k, tolerance + (side < 0 ? 2.5 : 0))
                << "r " << r << " side " << side;
        }
        // The rest of the circle is there, all round.
        // (whole 5-degree segments: the last may end up to 2.5 degrees short)
        for (double degrees = 90 + k + 1; degrees <= 450 - k - 3; degrees += 2) {
            ASSERT_TRUE(onCircle(r, degrees)) << "r " << r << " at " << degrees;
        }
    }
    // No circle for r = 0 or beyond the grid's tick range, r = 7 > R.
    EXPECT_FALSE(onCircle(7, 250));
}

TEST_F(Axes, PolarGridLabelsEveryCircleAndEveryRay) {
    const double radius = 6.923;
    const auto frame = PolarFrame(radius);
    const Image drawn = DrawReference(frame, 'P');
    platform::ClearDevice();
    graphics::TextStyle style = PlotStyle();
    for (int r = 1; r <= 6; ++r) {
        graphics::FrameText(frame, style, r, 0, std::to_string(r));
    }
    const char* texts[] = {" n/2", "3n/4", " n  ", "5n/4", "3n/2", "7n/4", " 0  ", " n/4"};
    for (int i = 0; i < 8; ++i) {
        auto turned = frame;
        turned.rotationDeg = ToReal48(45 * i);
        model::UpdateScreenTransform(turned);
        graphics::FrameText(turned, style, 0, 1.07 * radius, texts[i]);
    }
    const Image labels = Page();
    int missing = 0, lit = 0;
    for (int y = 0; y < platform::kScreenHeight; ++y) {
        for (int x = 0; x < platform::kScreenWidth; ++x) {
            if (!Lit(labels, x, y)) continue;
            ++lit;
            missing += !Lit(drawn, x, y);
        }
    }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(missing, 0);
}

// A small polar window is a large one scaled: circles, rulers and angle
// labels fall on the same pixels; only the radius labels differ in their
// texts. (3 against 0.00003 would differ on one circle's gap, round(5 R / r)
// degrees, where 5 * 3 / 2 is a tie and the stored 0.00003 lies just below.)
TEST_F(Axes, SmallPolarWindowsDrawTheGridOfLargeOnesScaled) {
    const struct {
        double small, large;
    } windows[] = {{3e-5, 0.3}, {3e-4, 0.3}, {1e-4, 0.1}, {8e-5, 8}, {4e-6, 4}};
    // Where either window writes its radius labels.
    const auto labelPixels = [&](double radius, std::vector<bool>& mask) {
        const auto frame = PolarFrame(radius);
        const int n = plot::TickExponent(radius);
        platform::ClearDevice();
        // The outer circle may be a hair beyond the stored radius.
        for (int m = 1; plot::TickValue(0, radius, n, m, 0) <= radius * (1 + 1e-9); ++m) {
            plot::DrawRadiusLabel(frame, PlotStyle(), plot::TickValue(0, radius, n, m, 0), n);
        }
        const Image labels = Page();
        for (std::size_t p = 0; p < labels.size(); ++p) mask[p] = mask[p] || labels[p] != 0;
    };
    for (const auto& w : windows) {
        std::vector<bool> mask(platform::kScreenWidth * platform::kScreenHeight, false);
        labelPixels(w.small, mask);
        labelPixels(w.large, mask);
        Image small = DrawReference(PolarFrame(w.small), 'P');
        Image large = DrawReference(PolarFrame(w.large), 'P');
        ASSERT_GT(Count(kRed), 1000);
        for (std::size_t p = 0; p < mask.size(); ++p) {
            if (mask[p]) small[p] = large[p] = 0;
        }
        EXPECT_EQ(Differences(small, large, 0, 0, 639, 349), "") << "R " << w.small;
    }
}

// The angle labels spell pi with the letter n and a bar: a row of at least
// six pixels with nothing above it and a leg hanging one pixel in from
// either end, as the n's legs do.
TEST_F(Axes, EveryAngleLabelButZeroGetsABarThatTurnsItsNIntoPi) {
    const double radius = 6.923;
    const auto plain = PolarFrame(radius);
    const graphics::TextStyle style = PlotStyle();
    const auto hasPi = [&](const Image& image, int cx, int cy) {
        for (int y = cy - 8; y <= cy + 8; ++y) {
            for (int x = cx - 16; x <= cx + 16; ++x) {
                if (!Lit(image, x, y) || Lit(image, x - 1, y)) continue;
                int end = x;
                while (Lit(image, end + 1, y)) ++end;
                if (end - x + 1 < 6) continue;
                bool clearAbove = true;
                for (int a = x; a <= end; ++a) clearAbove &= !Lit(image, a, y - 1);
                bool legs = true;
                for (int d = 1; d <= 3; ++d) {
                    legs &= Lit(image, x + 1, y + d) && Lit(image, end - 1, y + d);
                }
                if (clearAbove && legs) return true;
            }
        }
        return false;
    };
    for (int i = 0; i < 8; ++i) {
        auto frame = plain;
        frame.rotationDeg = ToReal48(45 * i);
        model::UpdateScreenTransform(frame);
        const auto [px, py] = model::WorldToScreenRotated(0, 1.07 * radius, frame);
        platform::ClearDevice();
        plot::DrawAngleLabel(frame, style, i);
        EXPECT_EQ(hasPi(Page(), platform::ToPixel(px), platform::ToPixel(py)), i != 6)
            << "ray " << i;
        EXPECT_EQ(Count(kRed) + Count(0), platform::kScreenWidth * platform::kScreenHeight);
    }
}

// Windows from damaged files or extreme entries: the drawing ends, asks for
// no key (there is none to come) and stays on the screen's coordinates.
TEST_F(Axes, DegenerateWindowsDrawWithoutHangingOrAskingForKeys) {
    const struct {
        double xMin, xMax, yMin, yMax;
        // clang-format off
    } windows[] = {
        {0, 0, 0, 0},           {5, 5, -1, 1},        {5, -5, 3, -3},
        {-1e-38, 1e-38, 0, 1},  {-1e38, 1e38, -1e38, 1e38}, {1e30, 1e30 + 1e18, 0, 1},
        {-999999.9, 999999.9, -999999.9, 999999.9},
        {0.1, 0.1000001, 1e-30, 2e-30},
    };
    // clang-format on
    for (const auto& w : windows) {
        const auto rect = RectFrame(w.xMin, w.xMax, w.yMin, w.yMax);
        EXPECT_NO_THROW(DrawReference(rect, 'R')) << w.xMin << ".." << w.xMax;
        for (double r : {w.yMax, -w.yMax, w.xMax - w.xMin}) {
            EXPECT_NO_THROW(DrawReference(PolarFrame(r), 'P')) << "R " << r;
        }
    }
    EXPECT_FALSE(platform::KeyPressed());
}

}  // namespace

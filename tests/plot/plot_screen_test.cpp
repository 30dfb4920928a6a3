// The plot screens of items L to O, and item K's save, as the user sees them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "graphics/standard_frame.hpp"
#include "model/function_set.hpp"
#include "model/real48.hpp"
#include "plot/curve_tracing.hpp"
#include "plot/plot_screen.hpp"
#include "support/program_session.hpp"

namespace {

using model::ToDouble;
using model::ToReal48;
using testing_support::ProgramFolder;

// Each curve's colour by its palette number, not from the code under test.
constexpr int kYellow = 14;                     // F
constexpr int kLightBlue = 9;                   // G
constexpr int kLightMagenta = 13;               // H
constexpr int kLightRed = platform::kLightRed;  // axes, grid and labels

model::FunctionSet StandardSet() {
    model::FunctionSet set{};
    model::SetStandardValues(set);
    return set;
}

// F as one polynomial term c * x^(num/den) plus c0, the other slots standard.
void SetF(model::FunctionSet& set, double c0, double c1, double num, double den) {
    set.fForm = model::PolynomialForm;
    model::FormSlot& slot = model::SlotOf(set.fDef, 1);
    for (int k = 0; k < 10; ++k) {
        slot.coef[k] = ToReal48(0);
        slot.expNum[k] = ToReal48(1);
        slot.expDen[k] = ToReal48(1);
    }
    slot.coef[0] = ToReal48(c0);
    slot.coef[1] = ToReal48(c1);
    slot.expNum[1] = ToReal48(num);
    slot.expDen[1] = ToReal48(den);
}

struct Region {
    int left, top, right, bottom;
};
constexpr Region kPlotArea{0, 80, 639, 349};  // below the captions
constexpr Region kFCaption{40, 14, 460, 42};
constexpr Region kGCaption{40, 56, 460, 84};
constexpr Region kHCaption{470, 14, 639, 42};

int CountIn(const host::Snapshot& s, const Region& r, int colour) {
    int n = 0;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) n += s.image[y * 640 + x] == colour;
    return n;
}

struct Bounds {
    int left = 640, top = 350, right = -1, bottom = -1;
};
Bounds BoundsIn(const host::Snapshot& s, const Region& r, int colour) {
    Bounds b;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            if (s.image[y * 640 + x] == colour) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

class PlotScreens : public ProgramFolder {
protected:
    void UseSet(const model::FunctionSet& set) {
        const auto bytes = model::EncodeFunctionSet(set);
        WriteBytes("DEFAULT.ZQN", {bytes.begin(), bytes.end()});
    }
    // The plot as it stands when the screen waits for its closing line.
    host::Snapshot Plot(const std::string& letter) {
        const auto result = Run(letter + "<Enter>h");
        EXPECT_EQ(result.exitCode, 0);
        for (auto it = result.snapshots.rbegin(); it != result.snapshots.rend(); ++it) {
            if (!it->textMode) return *it;
        }
        ADD_FAILURE() << "no plot shown";
        return {};
    }
};

TEST(PlotFrames, TheBoxesLieAtTheirPixelsWithTheDefaultCalibration) {
    model::CalibrationRecord frame{};
    graphics::SetDefaultCalibration(frame, 639, 349);
    plot::SetRectWindow(frame, -9.999, -6.923, 9.999, 6.923);
    auto pixel = [&](double v, char axis) {
        return static_cast<int>(std::round(model::WorldToScreen(v, axis, frame)));
    };
    EXPECT_EQ(pixel(-9.999, 'x'), 123);
    EXPECT_EQ(pixel(9.999, 'x'), 567);
    EXPECT_EQ(pixel(6.923, 'y'), 91);
    EXPECT_EQ(pixel(-6.923, 'y'), 328);
    plot::SetPolarWindow(frame, 5);
    EXPECT_EQ(pixel(-5, 'x'), 172);
    EXPECT_EQ(pixel(5, 'x'), 467);
    EXPECT_EQ(pixel(5, 'y'), 91);
    EXPECT_EQ(pixel(-5, 'y'), 328);
}

TEST(CurveTracing, TheStepShrinksWithTheSlopeAndFarFromTheValues) {
    const model::FunctionSet set = StandardSet();  // values -6.923 .. 6.923
    const double s = 0.79992;
    const struct {
        double y, slope, step;
    } cases[] = {{0, 0.1, s},        {0, 0.5, s},        {0, 1, s / 4},     {0, 2, s},
                 {0, 3, s / 8},      {0, 4, s},          {0, 5, s / 16},    {0, 8, s},
                 {0, 9, s / 32},     {41.6, 0.1, s / 8}, {-41.6, 9, s / 8}, {41.5, 0.1, s},
                 {999.999, 1, s / 8}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(plot::AdaptiveStep(set, s, c.y, c.slope), c.step)
            << "y " << c.y << " slope " << c.slope;
    }
}

TEST(CurveTracing, MapXToFrameLaysTheRangeOverTheWindow) {
    model::FunctionSet set = StandardSet();
    set.xMin = ToReal48(-3);
    set.xMax = ToReal48(5);
    model::CalibrationRecord frame{};
    graphics::SetDefaultCalibration(frame, 639, 349);
    plot::SetPolarWindow(frame, 2);
    const struct { double x, mapped; } cases[] = {{-3, -2}, {5, 2}, {1, 0}, {9, 4}};
    for (const auto& c : cases) EXPECT_NEAR(plot::MapXToFrame(frame, set, c.x), c.mapped, 1e-9);
}

TEST_F(PlotScreens, EachItemDrawsItsCurvesAndCaptions) {
    const struct {
        const char* letter;
        bool f, g, h;
    } cases[] = {{"l", true, false, false},
                 {"m", false, true, false},
                 {"n", true, true, true},
                 {"o", true, true, false}};
    for (const auto& c : cases) {
        const host::Snapshot plot = Plot(c.letter);
        EXPECT_EQ(CountIn(plot, kFCaption, kYellow) > 50, c.f) << c.letter;
        EXPECT_EQ(CountIn(plot, kGCaption, kLightBlue) > 50, c.g) << c.letter;
        EXPECT_EQ(CountIn(plot, kHCaption, kLightMagenta) > 50, c.h) << c.letter;
        EXPECT_EQ(CountIn(plot, kPlotArea, kYellow) > 50, c.f) << c.letter;
        EXPECT_EQ(CountIn(plot, kPlotArea, kLightBlue) > 20, c.g) << c.letter;
        EXPECT_EQ(CountIn(plot, kPlotArea, kLightMagenta) > 20, c.h) << c.letter;
    }
}

TEST_F(PlotScreens, TheStandardFPeaksAtMinusOneInsideTheBox) {
    const host::Snapshot plot = Plot("l");
    const Bounds curve = BoundsIn(plot, kPlotArea, kYellow);
    // 1 - 0.5x - 0.25x^2 peaks at x = -1 (pixel 323) with 1.25 (pixel 188).
    int peakX = -1;
    for (int x = 0; x < 640 && peakX < 0; ++x)
        if (plot.image[curve.top * 640 + x] == kYellow) peakX = x;
    EXPECT_NEAR(peakX, 323, 3);
    EXPECT_NEAR(curve.top, 188, 2);
    EXPECT_GE(curve.left, 123);
    EXPECT_LE(curve.right, 567);
    EXPECT_LE(curve.bottom, 328);
}

TEST_F(PlotScreens, UndefinedValuesAreGapsAndTheProgressBarIsErased) {
    model::FunctionSet set = StandardSet();
    SetF(set, 0, 1, 1, 2);  // the square root: undefined left of 0
    UseSet(set);
    const host::Snapshot plot = Plot("l");
    const Bounds curve = BoundsIn(plot, kPlotArea, kYellow);
    EXPECT_GE(curve.left, 344);  // x = 0 lies at pixel 345
    EXPECT_GT(CountIn(plot, kPlotArea, kYellow), 50);
    // The bar under the box is gone once the trace ends.
    EXPECT_EQ(CountIn(plot, Region{0, 335, 639, 349}, kYellow), 0);
}

// "No value" is never drawn, and a value of exactly 999.999 is a value.
TEST_F(PlotScreens, PointsWithoutAValueAreNeverDrawnWhateverTheWindow) {
    model::FunctionSet set = StandardSet();
    set.xMin = ToReal48(-10);
    set.xMax = ToReal48(10);
    set.yMin = ToReal48(-10);
    set.yMax = ToReal48(2000);
    SetF(set, 0, 1, 1, 2);  // the square root
    UseSet(set);
    const Region leftOfZero{123, 91, 343, 328};  // x = 0 lies at pixel 345
    EXPECT_EQ(CountIn(Plot("l"), leftOfZero, kYellow), 0);

    SetF(set, 999.999, 0, 1, 1);  // a constant 999.999: defined everywhere
    UseSet(set);
    const host::Snapshot constant = Plot("l");
    const Bounds line = BoundsIn(constant, kPlotArea, kYellow);
    EXPECT_LE(line.left, 125);
    EXPECT_GE(line.right, 540);  // the last segment ends one step short of the edge
    EXPECT_LE(line.bottom - line.top, 1);

    // Polar, with R above 999.999: no dots on the outer circle.
    SetF(set, 0, 1, 1, 2);
    set.coordMode = 'P';
    set.xMin = ToReal48(-3.1416);
    set.xMax = ToReal48(3.1416);
    set.yMin = ToReal48(-1000);
    set.yMax = ToReal48(1000);
    UseSet(set);
    const Bounds polar = BoundsIn(Plot("l"), kPlotArea, kYellow);
    EXPECT_GE(polar.left, 316);
    EXPECT_LE(polar.right, 324);
    EXPECT_GE(polar.top, 205);
    EXPECT_LE(polar.bottom, 214);
}

// G's caption (row 70) stands just above the polar grid's top label
// (" n/2", near row 83); the label stays whole under it.
TEST_F(PlotScreens, PolarAngleLabelsStayWholeUnderGsCaption) {
    model::FunctionSet set = StandardSet();
    set.coordMode = 'P';
    UseSet(set);
    const Region topLabel{290, 60, 350, 90};
    const host::Snapshot fOnly = Plot("l");
    ASSERT_GT(CountIn(fOnly, topLabel, kLightRed), 15);
    for (const char* letter : {"m", "n", "o"}) {
        const host::Snapshot plot = Plot(letter);
        for (int y = topLabel.top; y <= topLabel.bottom; ++y)
            for (int x = topLabel.left; x <= topLabel.right; ++x)
                if (fOnly.image[y * 640 + x] == kLightRed) {
                    ASSERT_EQ(plot.image[y * 640 + x], kLightRed)
                        << letter << " at " << x << "," << y;
                }
        EXPECT_GT(CountIn(plot, kGCaption, kLightBlue), 50) << letter;  // G's caption intact
    }
}

// The erasing line reaches 0.05 of the span past xMax; with few points the
// last sample lies further out, and its piece of bar must go too.
TEST_F(PlotScreens, TheFinishedPlotShowsNoProgressBarForAnyPointCount) {
    const Region belowBox{0, 335, 639, 349};
    for (const char mode : {'R', 'P'}) {
        for (std::int16_t points = 10; points <= 20; ++points) {
            model::FunctionSet set = StandardSet();
            SetF(set, 0, -1, 1, 1);
            model::SlotOf(set.fDef, 1).coef[2] = ToReal48(0.1);  // 0.1x^2 - x
            model::SlotOf(set.fDef, 1).expNum[2] = ToReal48(2);
            set.xMin = ToReal48(0);
            set.xMax = ToReal48(10);
            set.pointCount = points;
            set.coordMode = mode;
            UseSet(set);
            EXPECT_EQ(CountIn(Plot("l"), belowBox, kYellow), 0) << mode << " " << points;
        }
    }
}

// A window the parameter screen accepts, however narrow, is the standard
// picture scaled: the box keeps its size and y = x stays a straight line.
TEST_F(PlotScreens, NarrowWindowsLookLikeWideOnesScaled) {
    const struct { double lo, hi; } windows[] = {{1, 1.001}, {-0.00001, 0.00001}, {-10, 10}};
    for (const auto& w : windows) {
        model::FunctionSet set = StandardSet();
        SetF(set, 0, 1, 1, 1);
        set.xMin = ToReal48(w.lo);
        set.xMax = ToReal48(w.hi);
        set.yMin = ToReal48(w.lo);
        set.yMax = ToReal48(w.hi);
        UseSet(set);
        const host::Snapshot plot = Plot("l");
        for (const auto& [x, y] :
             {std::pair{123, 91}, {567, 328}, {345, 91}, {345, 328}, {123, 200}})
            EXPECT_EQ(plot.image[y * 640 + x], kLightRed) << w.lo << " box at " << x << "," << y;
        // Each column of the curve lies on the diagonal from (123, 328) to (567, 91).
        int columns = 0;
        for (int x = 125; x <= 565; ++x) {
            for (int y = 91; y <= 328; ++y) {
                if (plot.image[y * 640 + x] != kYellow) continue;
                const double expected = 328 - (x - 123) * (328.0 - 91) / (567 - 123);
                EXPECT_NEAR(y, expected, 2) << w.lo << " column " << x;
                ++columns;
                break;
            }
        }
        EXPECT_GT(columns, 400) << w.lo;
    }
}

// Only a file can hold such a range; the trace samples xMin, which already
// lies beyond xMax, and ends, whichever way its step points.
TEST_F(PlotScreens, AnXRangeUpsideDownIsTracedAsOneSampleAtXMin) {
    model::CalibrationRecord frame{};
    graphics::SetDefaultCalibration(frame, 639, 349);
    plot::SetRectWindow(frame, 5, -6.923, -5, 6.923);
    const int x = static_cast<int>(std::round(model::WorldToScreen(5, 'x', frame)));
    const int y = static_cast<int>(std::round(model::WorldToScreen(2, 'y', frame)));
    for (const std::int16_t points : {25, -25}) {
        model::FunctionSet set = StandardSet();
        SetF(set, 2, 0, 1, 1);
        set.xMin = ToReal48(5);
        set.xMax = ToReal48(-5);
        set.pointCount = points;
        UseSet(set);
        const host::Snapshot plot = Plot("l");
        EXPECT_EQ(CountIn(plot, kPlotArea, kYellow), 1) << points;
        EXPECT_EQ(plot.image[y * 640 + x], kYellow) << points;
    }
}

TEST_F(PlotScreens, AKeyTypedAheadStopsTheDrawingAndEndsTheScreen) {
    const auto result = Run("{n<Enter>}h");
    EXPECT_EQ(result.exitCode, 0);
    const host::Snapshot* plot = nullptr;
    for (const auto& s : result.snapshots)
        if (!s.textMode) plot = &s;
    ASSERT_NE(plot, nullptr);
    EXPECT_GT(CountIn(*plot, kFCaption, kYellow), 50);  // F's caption is drawn
    EXPECT_EQ(CountIn(*plot, kGCaption, kLightBlue), 0);
    EXPECT_EQ(CountIn(*plot, kHCaption, kLightMagenta), 0);
    EXPECT_EQ(CountIn(*plot, kPlotArea, kLightBlue), 0);
    EXPECT_LE(CountIn(*plot, kPlotArea, kYellow), 1);  // F sampled at xMin only
}

TEST_F(PlotScreens, PolarConstantsAreCirclesRoundOnACalibratedScreen) {
    model::CalibrationRecord square{};
    graphics::SetDefaultCalibration(square, 639, 349);
    square.unitPixelsX = ToReal48(20);
    square.unitPixelsY = ToReal48(-20);
    const auto calibration = model::EncodeCalibrationRecord(square);
    WriteBytes("ZQCAL.DAT", {calibration.begin(), calibration.end()});
    for (const double radius : {2.0, -2.0}) {
        model::FunctionSet set = StandardSet();
        SetF(set, radius, 0, 1, 1);
        set.coordMode = 'P';
        set.xMin = ToReal48(-3.1416);
        set.xMax = ToReal48(3.1416);
        set.yMin = ToReal48(-3);
        set.yMax = ToReal48(5);
        UseSet(set);
        const host::Snapshot plot = Plot("l");
        const Bounds circle = BoundsIn(plot, kPlotArea, kYellow);
        const int width = circle.right - circle.left, height = circle.bottom - circle.top;
        EXPECT_NEAR(width, height, 2) << radius;
        // Radius 2 of a window of radius 5 spans 2/5 of the box.
        EXPECT_NEAR(width, 0.4 * 0.85 * 0.8 * 17 * 20, 3) << radius;
        // Centred on the window centre.
        EXPECT_NEAR((circle.left + circle.right) / 2.0, 12.5 * 20, 2) << radius;
    }
}

TEST_F(PlotScreens, ItemKSavesTheSetEvenWhenNothingChanged) {
    model::FunctionSet set = StandardSet();
    auto bytes = model::EncodeFunctionSet(set);
    std::vector<std::uint8_t> longer(bytes.begin(), bytes.end());
    longer.resize(2085 + 15, 0xAB);
    WriteBytes("DEFAULT.ZQN", longer);
    const auto result = Run("k<Esc>h");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace

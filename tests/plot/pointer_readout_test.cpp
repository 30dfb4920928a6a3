// What the pointer reads off a plot: the world point of a display pixel, from
// the frame the plot drew through (its calibration included), and the
// values of the curves drawn at its x.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "graphics/standard_frame.hpp"
#include "host/headless_host.hpp"
#include "host/key_script.hpp"
#include "model/function_set.hpp"
#include "model/real48.hpp"
#include "plot/plot_screen.hpp"
#include "plot/pointer_readout.hpp"
#include "shell/program.hpp"
#include "support/program_session.hpp"

namespace {

using model::Function;
using model::ToReal48;

// The plot box in pixels, from the plot's page layout (box centre, size and
// zoom in page units of 25 across and 17 down, the page's top at 17) and the
// calibrated pixels per page unit: not from the frame's transform.
struct Box {
    double left, right, bottom, top;  // pixels of the window's edges
};
// With the standard units and the rectangular layout (centre 13.5, width 20.4, height 13.6) the
// zoom leaves 8.67 page units either side of the centre: left = 4.83 * 25.56 = 123.4 and right =
// 22.17 * 25.56 = 566.7. Vertically, bottom = -15.98 * -20.53 = 328.1 and top = -4.42 * -20.53 =
// 90.7. unitY must be negative, because page y grows upward while pixel rows grow downward, so
// bottom is the larger number of the two.
Box BoxOf(double centreX, double width, double height, double unitX, double unitY) {
    const double zoom = 0.85, centreY = 0.4 * 17, pageTop = 17;
    return {(centreX - zoom * width / 2) * unitX, (centreX + zoom * width / 2) * unitX,
            (centreY - pageTop - zoom * height / 2) * unitY,
            (centreY - pageTop + zoom * height / 2) * unitY};
}

// One frame to check. In polar mode yMax alone fixes the window, a square from -yMax to yMax both
// ways; the x range and yMin then reach only the function set.
struct Case {
    const char* name;
    char mode;
    double unitX, unitY;  // the calibration
    double xMin, xMax, yMin, yMax;
};

// Expected pixels are worked out from the same unitX and unitY, so the tests rely on the units
// stored here surviving the reset that follows. The window is laid on last.
model::CalibrationRecord PlotFrame(const Case& c) {
    model::CalibrationRecord frame{};
    frame.unitPixelsX = ToReal48(c.unitX);
    frame.unitPixelsY = ToReal48(c.unitY);
    graphics::ResetStandardFrame(frame);
    // SetRectWindow takes both minima before both maxima, an order different from the fields of
    // Case.
    if (c.mode == 'R')
        plot::SetRectWindow(frame, c.xMin, c.yMin, c.xMax, c.yMax);
    else
        plot::SetPolarWindow(frame, c.yMax);
    return frame;
}

// The standard values fill the whole set first; the fields of the case then replace theirs, so the
// order must stay.
model::FunctionSet SetOf(const Case& c) {
    model::FunctionSet set{};
    model::SetStandardValues(set);
    set.coordMode = c.mode;
    set.xMin = ToReal48(c.xMin);
    set.xMax = ToReal48(c.xMax);
    set.yMin = ToReal48(c.yMin);
    set.yMax = ToReal48(c.yMax);
    return set;
}

// "name = number" out of a line; NaN when the name is not there.
double Field(const std::string& line, const std::string& name) {
    // The 3 added below skips " = ". stod stops at the first character that cannot belong to a
    // number, so text after the field does no harm, but it throws on "undefined"; such fields are
    // checked with find instead. The NaN for a missing name makes EXPECT_NEAR fail.
    const auto at = line.find(name + " = ");
    if (at == std::string::npos) return std::nan("");
    return std::stod(line.substr(at + name.size() + 3));
}
// Decimals shown in the field.
int DecimalsOf(const std::string& line, const std::string& name) {
    // The name must occur in the line. A field at the end of the line has no space after it; end
    // is then npos and substr takes the rest. For "0.125" the point is at index 1 of 5 characters,
    // which gives 3 decimals.
    const auto at = line.find(name + " = ") + name.size() + 3;
    const auto end = line.find(' ', at);
    const std::string number = line.substr(at, end - at);
    const auto point = number.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1);
}

class PointerReadout : public ::testing::TestWithParam<Case> {};

// Pixels across the box: each reads the world point at its centre, to the
// last digit shown, and the digits tell a pixel from its neighbour.
TEST_P(PointerReadout, APixelReadsTheWorldPointItShows) {
    const Case& c = GetParam();
    const model::CalibrationRecord frame = PlotFrame(c);
    const model::FunctionSet set = SetOf(c);
    // The rectangular box is 20.4 by 13.6 page units, the polar one a square of 13.6 centred on
    // the page's width.
    const Box box = c.mode == 'R' ? BoxOf(0.54 * 25, 1.2 * 17, 0.8 * 17, c.unitX, c.unitY)
                                  : BoxOf(0.5 * 25, 0.8 * 17, 0.8 * 17, c.unitX, c.unitY);
    const double wx0 = c.mode == 'R' ? c.xMin : -c.yMax, wx1 = c.mode == 'R' ? c.xMax : c.yMax;
    const double wy0 = c.mode == 'R' ? c.yMin : -c.yMax, wy1 = c.yMax;
    // The sample limits stay at least one whole pixel inside the box, so that the neighbours px +
    // 1 and py + 1 read below are inside too. With a right edge of 566.7 the last sample is 565
    // and its neighbour 566.
    const int left = static_cast<int>(std::ceil(box.left)) + 1;
    const int right = static_cast<int>(std::floor(box.right)) - 1;
    const int top = static_cast<int>(std::ceil(box.top)) + 1;
    const int bottom = static_cast<int>(std::floor(box.bottom)) - 1;
    for (const auto& [px, py] :
         {std::pair{left, top}, std::pair{right, bottom},
          std::pair{(left + right) / 2, (top + bottom) / 2}, std::pair{left + 7, bottom - 11}}) {
        SCOPED_TRACE(testing::Message() << c.name << " pixel " << px << ", " << py);
        const auto lines = plot::PointerReadoutLines(frame, set, {}, px, py);
        ASSERT_GE(lines.size(), 1u);
        // Linear interpolation between the window's edges. For y both differences are negative, so
        // the quotient still runs from 0 at the bottom edge to 1 at the top.
        const double x = wx0 + (px - box.left) / (box.right - box.left) * (wx1 - wx0);
        const double y = wy0 + (py - box.bottom) / (box.top - box.bottom) * (wy1 - wy0);
        const int dx = DecimalsOf(lines[0], "x"), dy = DecimalsOf(lines[0], "y");
        // A rounded number may be off by half a unit of its last digit: 0.005 when two decimals
        // are shown. The extra 1e-6 allows for arithmetic error.
        EXPECT_NEAR(Field(lines[0], "x"), x, 0.5 * std::pow(10.0, -dx) + 1e-6) << lines[0];
        EXPECT_NEAR(Field(lines[0], "y"), y, 0.5 * std::pow(10.0, -dy) + 1e-6) << lines[0];
        // One unit of the last digit may not exceed the width of a pixel. For -10 to 10 over 443.2
        // pixels that is 0.045, so at least two decimals are needed.
        EXPECT_LE(std::pow(10.0, -dx), (wx1 - wx0) / (box.right - box.left)) << lines[0];
        const auto across = plot::PointerReadoutLines(frame, set, {}, px + 1, py);
        const auto down = plot::PointerReadoutLines(frame, set, {}, px, py + 1);
        ASSERT_FALSE(across.empty());
        ASSERT_FALSE(down.empty());
        EXPECT_NE(Field(across[0], "x"), Field(lines[0], "x"));
        EXPECT_NE(Field(down[0], "y"), Field(lines[0], "y"));
        // No curves are passed, so the second line here comes from polar mode alone.
        if (c.mode == 'P') {
            ASSERT_EQ(lines.size(), 2u);
            // atan2 answers between -pi and pi, while the readout counts from 0 to 2 pi: straight
            // down is -1.571 from atan2 and 4.712 when shown.
            double angle = std::atan2(y, x);
            if (angle < 0) angle += 2 * std::numbers::pi;
            EXPECT_NEAR(Field(lines[1], "r"), std::hypot(x, y),
                        0.5 * std::pow(10.0, -DecimalsOf(lines[1], "r")) + 1e-6)
                << lines[1];
            EXPECT_NEAR(Field(lines[1], "angle"), angle,
                        0.5 * std::pow(10.0, -DecimalsOf(lines[1], "angle")) + 1e-6)
                << lines[1];
            EXPECT_NE(lines[1].find(" rad"), std::string::npos);
        }
    }
    // Off the plot's window nothing is read.
    EXPECT_TRUE(plot::PointerReadoutLines(frame, set, {}, 2, 2).empty());
    // This point is at mid-height, so only its x puts it outside.
    EXPECT_TRUE(plot::PointerReadoutLines(frame, set, {}, static_cast<int>(box.right) + 3,
                                          (top + bottom) / 2)
                    .empty());
}

// The calibrated cases have units that differ from the full-screen ones, and the narrow one pairs
// an x span of 0.25 with a y span of 5000, so each axis needs its own number of decimals.
INSTANTIATE_TEST_SUITE_P(
    Frames, PointerReadout,
    ::testing::Values(Case{"standard rectangular", 'R', 639.0 / 25, 349.0 / -17, -10, 10, -10, 10},
                      Case{"calibrated narrow rectangular", 'R', 612.0 / 25, 301.0 / -17, 0.5, 0.75,
                           -2000, 3000},
                      Case{"standard polar", 'P', 639.0 / 25, 349.0 / -17, 0, 6.2832, -5, 5},
                      Case{"calibrated polar", 'P', 655.0 / 25, 260.0 / -17, 0, 6.2832, -1, 0.25}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in the name of a parameterised
        // test, and the names must differ.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

// F = x^2 - 2, G = x^(1/2) (none below 0), H = F + G.
model::FunctionSet SquareAndRoot() {
    // The zero units are never used, since SetOf does not read them.
    model::FunctionSet set = SetOf({"", 'R', 0, 0, -4, 4, -4, 4});
    // Builds c0 + x^(num/den). All ten terms are cleared first, with exponents of 1/1, so nothing
    // of the standard set is left in the sum.
    auto polynomial = [](model::FunctionDef& def, double c0, double num, double den) {
        model::FormSlot& slot = model::SlotOf(def, model::PolynomialForm);
        for (int k = 0; k < 10; ++k) {
            slot.coef[k] = ToReal48(0);
            slot.expNum[k] = ToReal48(1);
            slot.expDen[k] = ToReal48(1);
        }
        slot.coef[0] = ToReal48(c0);
        slot.coef[1] = ToReal48(1);
        slot.expNum[1] = ToReal48(num);
        slot.expDen[1] = ToReal48(den);
    };
    set.fForm = set.gForm = model::PolynomialForm;
    polynomial(set.fDef, -2, 2, 1);
    polynomial(set.gDef, 0, 1, 2);
    set.hCombination = model::HFPlusG;
    return set;
}

TEST(PointerReadoutValues, TheCurvesDrawnAreReadAtTheShownXAndUndefinedWhereTheyHaveNone) {
    const model::FunctionSet set = SquareAndRoot();
    const model::CalibrationRecord frame = PlotFrame(
        {"", 'R', 639.0 / 25, 349.0 / -17, -4, 4, -4, 4});
    const Box box = BoxOf(0.54 * 25, 1.2 * 17, 0.8 * 17, 639.0 / 25, 349.0 / -17);
    const int py = static_cast<int>((box.top + box.bottom) / 2);
    const std::vector<Function> all = {Function::F, Function::G, Function::H};
    struct Point {
        double fraction;  // across the box
        bool rootDefined;
    };
    // Over -4 to 4 these fractions give x near -2.4, 2.4 and 3.76. At the last one F is about
    // 12.1, far above yMax = 4: a value is read even where the curve has left the window.
    for (const Point point : {Point{0.2, false}, Point{0.8, true}, Point{0.97, true}}) {
        const int px = static_cast<int>(box.left + point.fraction * (box.right - box.left));
        const auto lines = plot::PointerReadoutLines(frame, set, all, px, py);
        ASSERT_EQ(lines.size(), 2u);
        SCOPED_TRACE(lines[0] + " / " + lines[1]);
        // The expected values start from the rounded x in the text, not from the pixel's exact x.
        // Near 3.76 F changes about 7.5 times as fast as x, so the rounding of x alone could
        // exceed the tolerance.
        const double x = Field(lines[0], "x");
        const double tolerance = 0.5 * std::pow(10.0, -DecimalsOf(lines[1], "F(x)")) + 1e-6;
        EXPECT_NEAR(Field(lines[1], "F(x)"), x * x - 2, tolerance);
        if (point.rootDefined) {
            EXPECT_NEAR(Field(lines[1], "G(x)"), std::sqrt(x), tolerance);
            EXPECT_NEAR(Field(lines[1], "H(x)"), x * x - 2 + std::sqrt(x), tolerance);
        } else {
            // H is a sum with G in it, so it has no value wherever G has none.
            EXPECT_NE(lines[1].find("G(x) = undefined"), std::string::npos);
            EXPECT_NE(lines[1].find("H(x) = undefined"), std::string::npos);
        }
    }
    // Only the curves drawn are read; with none, the point alone.
    const int px = static_cast<int>(box.left + 0.8 * (box.right - box.left));
    const std::vector<Function> onlyG = {Function::G};
    const auto lines = plot::PointerReadoutLines(frame, set, onlyG, px, py);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].find("F(x)"), std::string::npos);
    // rfind from position 0 can match only at the start, so G must be the first entry of the line.
    EXPECT_EQ(lines[1].rfind("G(x) = ", 0), 0u);
    EXPECT_EQ(lines[1].find("H(x)"), std::string::npos);
    EXPECT_EQ(plot::PointerReadoutLines(frame, set, {}, px, py).size(), 1u);
}

// The last digit's unit of a readout number, fixed ("0.125") or with a
// power of ten ("1.25e+20").
double UnitOf(const std::string& number) {
    const auto e = number.find('e');
    const std::string mantissa = number.substr(0, e);
    const auto point = mantissa.find('.');
    const int decimals = point == std::string::npos ? 0
                                                    : static_cast<int>(mantissa.size() - point - 1);
    const int exponent = e == std::string::npos ? 0 : std::stoi(number.substr(e + 1));
    return std::pow(10.0, exponent - decimals);
}

// "name = number" out of a line, as text.
std::string FieldText(const std::string& line, const std::string& name) {
    const auto at = line.find(name + " = ") + name.size() + 3;
    return line.substr(at, line.find(' ', at) - at);
}

// Every kind of window a file can hold, from a trillionth of a unit a pixel
// to 1e35: each pixel's x and y read with the digits that tell it from the
// next pixel and not ten times more, to within half the last digit; and
// F(x) = x is read at the x shown, not at the pixel's own x.
TEST(PointerReadoutDigits, NeighbouringPixelsReadApartInEveryWindow) {
    struct Window {
        const char* name;
        double xMin, xMax, yMin, yMax;
    };
    const Window windows[] = {
        {"standard", -9.999, 9.999, -9.999, 9.999},
        {"a thousandth", 0.5, 0.501, -0.001, 0.002},
        {"1e-10 a pixel", 1, 1 + 4.4e-8, 2, 2 + 2.4e-8},
        {"1e-12 a pixel", 1, 1 + 4.4e-10, -1, -1 + 2.4e-10},
        {"tiny about zero", -1e-30, 1e-30, -3e-31, 3e-31},
        {"tiny away from zero", 1e-25, 1.00001e-25, -2e-20, -1.999e-20},
        {"huge", -3e37, 3e37, -1e35, 1e35},
        {"huge and narrow", 1e20, 1e20 + 1e13, 1e20, 1e20 + 1e11},
        {"a large number to a tenth", 123456789, 123456789.1, 987654321, 987654321.1},
        {"a million to the six-byte precision", 1e6, 1e6 + 1e-4, -1e6 - 1e-4, -1e6},
    };
    const double unitX = 639.0 / 25, unitY = 349.0 / -17;
    const Box box = BoxOf(0.54 * 25, 1.2 * 17, 0.8 * 17, unitX, unitY);
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        const Case c{w.name, 'R', unitX, unitY, w.xMin, w.xMax, w.yMin, w.yMax};
        const model::CalibrationRecord frame = PlotFrame(c);
        model::FunctionSet set = SquareAndRoot();
        set.xMin = ToReal48(w.xMin);
        set.xMax = ToReal48(w.xMax);
        set.yMin = ToReal48(w.yMin);
        set.yMax = ToReal48(w.yMax);
        model::SlotOf(set.fDef, model::PolynomialForm).coef[0] = ToReal48(0);
        model::SlotOf(set.fDef, model::PolynomialForm).expNum[1] = ToReal48(1);  // F = x
        // The window as stored, six-byte reals.
        const double x0 = model::ToDouble(set.xMin), x1 = model::ToDouble(set.xMax);
        const double y0 = model::ToDouble(set.yMin), y1 = model::ToDouble(set.yMax);
        const double spanX = std::fabs((x1 - x0) / (box.right - box.left));
        const double spanY = std::fabs((y1 - y0) / (box.top - box.bottom));
        // The frame maps through six-byte fields: its world point is the
        // box's to a few units of their last bit.
        const double frameX = std::ldexp(std::max(std::fabs(x0), std::fabs(x1)), -36);
        const double frameY = std::ldexp(std::max(std::fabs(y0), std::fabs(y1)), -36);
        const std::vector<Function> onlyF = {Function::F};
        auto read = [&](int px, int py) {
            return plot::PointerReadoutLines(frame, set, onlyF, px, py);
        };
        const int left = static_cast<int>(std::ceil(box.left)) + 1;
        const int right = static_cast<int>(std::floor(box.right)) - 1;
        const int top = static_cast<int>(std::ceil(box.top)) + 1;
        const int bottom = static_cast<int>(std::floor(box.bottom)) - 1;
        const int row = (top + bottom) / 2, column = (left + right) / 2;
        // Far from zero the frame maps to the pixel only as finely as its
        // six-byte fields: a pixel at the box's edge may fall outside.
        int readPixels = 0;
        std::string before;
        for (int px = left; px <= right; ++px) {
            const auto lines = read(px, row);
            if (lines.empty()) continue;
            ASSERT_EQ(lines.size(), 2u) << px;
            ++readPixels;
            const std::string text = FieldText(lines[0], "x");
            const double x = x0 + (px - box.left) / (box.right - box.left) * (x1 - x0);
            // Nearer 0 than a digit at the pixel's unit: 0.
            const double unit = text == "0" ? spanX : UnitOf(text);
            EXPECT_NEAR(std::stod(text), x, 0.5 * unit + frameX) << lines[0];
            EXPECT_LE(unit, spanX) << lines[0];
            EXPECT_GT(unit, spanX / 10) << lines[0];
            EXPECT_NE(text, before) << "pixel " << px;
            before = text;
            // F(x) = x at the x shown, to F's last digit and a six-byte unit.
            const std::string f = FieldText(lines[1], "F(x)");
            EXPECT_NEAR(std::stod(f), std::stod(text),
                        UnitOf(f) + std::ldexp(std::fabs(x), -39) + 1e-300)
                << lines[1];
        }
        before.clear();
        for (int py = top; py <= bottom; ++py) {
            const auto lines = read(column, py);
            if (lines.empty()) continue;
            ASSERT_EQ(lines.size(), 2u) << py;
            ++readPixels;
            const std::string text = FieldText(lines[0], "y");
            const double unit = text == "0" ? spanY : UnitOf(text);
            const double y = y0 + (py - box.bottom) / (box.top - box.bottom) * (y1 - y0);
            EXPECT_NEAR(std::stod(text), y, 0.5 * unit + frameY) << lines[0];
            EXPECT_LE(unit, spanY) << lines[0];
            EXPECT_GT(unit, spanY / 10) << lines[0];
            EXPECT_NE(text, before) << "pixel row " << py;
            before = text;
        }
        EXPECT_GE(readPixels, right - left + bottom - top - 4);
    }
}

// The plot screen hands its readout to the host while it waits for Enter,
// with the curves it drew, and takes it back when it is left.
class ReadoutWatchingHost final : public host::HeadlessHost {
public:
    using HeadlessHost::HeadlessHost;
    void ReadoutIs(platform::PointerReadout readout) override { readout_ = std::move(readout); }
    void Waiting(const platform::DisplayAdapter& display, platform::WaitKind kind) override {
        HeadlessHost::Waiting(display, kind);
        waits.push_back({display.mode == platform::DisplayMode::Graphics,
                         readout_.linesAt ? readout_.linesAt(320, 200) : std::vector<std::string>{},
                         static_cast<bool>(readout_.linesAt),
                         readout_.sound ? readout_.sound().samples.size() / 2 : 0,
                         readout_.trace ? readout_.trace(platform::TraceMove::End).lines
                                        : std::vector<std::string>{}});
    }
    struct Wait {
        bool graphics;
        std::vector<std::string> lines;  // at a pixel inside the box
        bool offered;
        std::size_t soundFrames;          // of the plot's sound
        std::vector<std::string> traced;  // at the window's right end
    };
    std::vector<Wait> waits;

private:
    platform::PointerReadout readout_;
};

class PlotReadoutOffered : public testing_support::ProgramFolder {};

TEST_F(PlotReadoutOffered, WhileThePlotWaitsAndWithTheCurvesItDrew) {
    struct Run {
        const char* keys;
        std::vector<const char*> named;  // in the values line
        std::vector<const char*> absent;
    };
    for (const Run& run : {Run{"n<Enter>h", {"F(x) = ", "G(x) = ", "H(x) = "}, {}},
                           // Enter typed ahead stops the plot after F.
                           Run{"{n<Enter>}h", {"F(x) = "}, {"G(x)", "H(x)"}},
                           Run{"m<Enter>h", {"G(x) = "}, {"F(x)", "H(x)"}}}) {
        const double curves = static_cast<double>(run.named.size());
        SCOPED_TRACE(run.keys);
        host::HeadlessOptions options;
        options.script = host::ParseKeyScript(run.keys).groups;
        ReadoutWatchingHost watching(options);
        ASSERT_EQ(shell::RunProgram(watching), 0);
        int offered = 0;
        for (const auto& wait : watching.waits) {
            if (!wait.offered) continue;
            ++offered;
            EXPECT_TRUE(wait.graphics);
            ASSERT_EQ(wait.lines.size(), 2u);
            EXPECT_EQ(wait.lines[0].rfind("x = ", 0), 0u) << wait.lines[0];
            for (const char* name : run.named)
                EXPECT_NE(wait.lines[1].find(name), std::string::npos) << wait.lines[1];
            for (const char* name : run.absent)
                EXPECT_EQ(wait.lines[1].find(name), std::string::npos) << wait.lines[1];
            // The sound sweeps each curve drawn, 2.5 s each, a quarter second between.
            EXPECT_NEAR(static_cast<double>(wait.soundFrames),
                        44100 * (2.5 * curves + 0.25 * (curves - 1)), 44100 * 0.05 * curves);
            // The trace starts on the first curve drawn, and reads only those.
            ASSERT_EQ(wait.traced.size(), 2u);
            EXPECT_EQ(
                wait.traced[0].rfind(std::string(run.named[0]).substr(0, 4) + ": x = 9.999", 0), 0u)
                << wait.traced[0];
            for (const char* name : run.absent)
                EXPECT_EQ(wait.traced[1].find(name), std::string::npos) << wait.traced[1];
        }
        EXPECT_EQ(offered, 1);  // the plot's one wait; the menu after it has none
        ASSERT_FALSE(watching.waits.empty());
        EXPECT_FALSE(watching.waits.back().offered);
    }
}

}  // namespace

namespace {

// What a reader of the screen is told of a plot: its window, and its points
// of interest one sentence each.
TEST(PlotReadoutInWords, TheWindowAndThePointsOfInterest) {
    model::CalibrationRecord frame{};
    frame.unitPixelsX = ToReal48(25.6);
    frame.unitPixelsY = ToReal48(20.6);
    graphics::ResetStandardFrame(frame);
    model::FunctionSet set{};
    model::SetStandardValues(set);
    plot::SetRectWindow(frame, model::ToDouble(set.xMin), model::ToDouble(set.yMin),
                        model::ToDouble(set.xMax), model::ToDouble(set.yMax));
    const Function f[] = {Function::F};
    const platform::PointerReadout readout = plot::PlotReadout(frame, set, f);
    EXPECT_EQ(readout.window, "x from -9.999 to 9.999, y from -6.923 to 6.923");
    ASSERT_TRUE(readout.pointsOfInterest);
    // F(x) = -0.25x^2 - 0.5x + 1: roots at -1 -+ sqrt 5, its maximum 1.25 at -1.
    EXPECT_EQ(readout.pointsOfInterest(),
              (std::vector<std::string>{"root of F(x) at x = -3.23607",
                                        "maximum of F(x) at x = -1, y = 1.25",
                                        "root of F(x) at x = 1.23607"}));
    const Function fAndG[] = {Function::F, Function::G};
    const std::vector<std::string> both = plot::PlotReadout(frame, set, fAndG).pointsOfInterest();
    // Where -0.25x^2 - 0.5x + 1 = (x + 2)(3x + 4)(5x), found by bisection apart.
    for (const char* crossing :
         {"F(x) = G(x) at x = -1.94201, y = 1.02815", "F(x) = G(x) at x = -1.43196, y = 1.20335",
          "F(x) = G(x) at x = 0.0239732, y = 0.98787"})
        EXPECT_NE(std::find(both.begin(), both.end(), crossing), both.end()) << crossing;
    set.coordMode = 'P';
    EXPECT_EQ(plot::PlotReadout(frame, set, f).pointsOfInterest(),
              std::vector<std::string>{"A polar plot: no points are listed."});
}

}  // namespace

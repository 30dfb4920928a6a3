// The trace point keys move along a plot: where each move puts it, what the
// readout says there, and the pixel its mark goes on, against the plot box's
// own geometry and values worked out here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/standard_frame.hpp"
#include "model/function_set.hpp"
#include "model/real48.hpp"
#include "platform/host.hpp"
#include "plot/plot_screen.hpp"
#include "plot/plot_trace.hpp"

namespace {

using model::Function;
using platform::TraceMove;

model::CalibrationRecord FrameOf(const model::FunctionSet& set) {
    model::CalibrationRecord frame{};
    graphics::SetDefaultCalibration(frame, 639, 349);
    graphics::ResetStandardFrame(frame);
    if (set.coordMode == 'P') {
        plot::SetPolarWindow(frame, std::max(std::fabs(model::ToDouble(set.yMin)),
                                             std::fabs(model::ToDouble(set.yMax))));
    } else {
        plot::SetRectWindow(frame, model::ToDouble(set.xMin), model::ToDouble(set.yMin),
                            model::ToDouble(set.xMax), model::ToDouble(set.yMax));
    }
    return frame;
}

model::FunctionSet Standard() {
    model::FunctionSet set{};
    model::SetStandardValues(set);
    return set;
}

// "name = number" out of a line.
double Field(const std::string& line, const std::string& name) {
    const auto at = line.find(name + " = ");
    EXPECT_NE(at, std::string::npos) << name << " in " << line;
    if (at == std::string::npos) return std::nan("");
    return std::stod(line.substr(at + name.size() + 3));
}

// The standard frame's rectangular box: x from pixel 123 to 567, y from 328
// (the window's bottom) up to 91.
constexpr double kLeft = 0.54 * 25 * 639 / 25 - 0.85 * 1.2 * 17 / 2 * 639 / 25;
constexpr double kRight = 0.54 * 25 * 639 / 25 + 0.85 * 1.2 * 17 / 2 * 639 / 25;
constexpr double kBottom = (0.4 * 17 - 17 - 0.85 * 0.8 * 17 / 2) * 349 / -17;
constexpr double kTop = (0.4 * 17 - 17 + 0.85 * 0.8 * 17 / 2) * 349 / -17;

TEST(PlotTrace, KeysMoveAPixelColumnAtATimeAndFromCurveToCurve) {
    const model::FunctionSet set = Standard();  // F, G and H over -9.999 .. 9.999
    const std::vector<Function> drawn = {Function::F, Function::G, Function::H};
    auto trace = plot::PlotTrace(FrameOf(set), set, drawn);
    ASSERT_TRUE(trace);
    const double xMin = model::ToDouble(set.xMin), xMax = model::ToDouble(set.xMax);
    const double yMin = model::ToDouble(set.yMin), yMax = model::ToDouble(set.yMax);
    const auto pixelX = [&](double x) {
        return kLeft + (x - xMin) / (xMax - xMin) * (kRight - kLeft);
    };
    const auto pixelY = [&](double y) {
        return kBottom + (y - yMin) / (yMax - yMin) * (kTop - kBottom);
    };
    const auto F = [](double x) { return -0.25 * x * x - 0.5 * x + 1; };

    // The first move starts on F at the window's left end.
    platform::TracePoint p = trace(TraceMove::Right);
    ASSERT_EQ(p.lines.size(), 2u);
    EXPECT_EQ(p.lines[0].rfind("F(x): x = -9.999  y = ", 0), 0u) << p.lines[0];
    EXPECT_NEAR(p.x, pixelX(xMin), 1);
    EXPECT_EQ(p.y, -1);  // F(-9.999) = -19 lies below the window: no mark on the curve
    EXPECT_NE(p.lines[1].find("G(x) = "), std::string::npos) << p.lines[1];
    const int first = p.x;
    for (int column = 1; column <= 200; ++column) {
        p = trace(TraceMove::Right);
        EXPECT_EQ(p.x, first + column);
        const double x = Field(p.lines[0], "x");
        EXPECT_NEAR(pixelX(x), p.x, 0.6) << p.lines[0];
        EXPECT_NEAR(Field(p.lines[0], "y"), F(x), 0.006) << p.lines[0];
        EXPECT_NEAR(Field(p.lines[1], "F(x)"), F(x), 0.006) << p.lines[1];
        if (F(x) > yMin && F(x) < yMax) {
            EXPECT_NEAR(p.y, pixelY(F(x)), 1) << p.lines[0];
        } else {
            EXPECT_EQ(p.y, -1) << p.lines[0];
        }
    }
    for (int column = 0; column < 196; ++column) trace(TraceMove::Left);
    EXPECT_EQ(trace(TraceMove::Left).x, first + 3);
    // Up and Down go round the curves drawn; x stays.
    struct Step {
        TraceMove move;
        const char* curve;
    };
    for (const Step step :
         {Step{TraceMove::NextCurve, "G(x): "}, Step{TraceMove::NextCurve, "H(x): "},
          Step{TraceMove::NextCurve, "F(x): "}, Step{TraceMove::PreviousCurve, "H(x): "}}) {
        p = trace(step.move);
        EXPECT_EQ(p.lines[0].rfind(step.curve, 0), 0u) << p.lines[0];
        EXPECT_EQ(p.x, first + 3);
    }
    // Home and End: the window's ends, as the file holds them; never past.
    p = trace(TraceMove::End);
    EXPECT_EQ(p.lines[0].rfind("H(x): x = 9.999  y = ", 0), 0u) << p.lines[0];
    EXPECT_EQ(trace(TraceMove::Right).x, p.x);
    EXPECT_EQ(p.y, -1);  // H(9.999) is far above the window: no mark on the curve
    p = trace(TraceMove::Start);
    EXPECT_EQ(p.x, first);
    EXPECT_EQ(trace(TraceMove::Left).x, first);
}

TEST(PlotTrace, PageDownAndPageUpGoThroughThePointsOfInterestInOrder) {
    model::FunctionSet set = Standard();
    const std::vector<Function> drawn = {Function::F};  // plot L
    auto trace = plot::PlotTrace(FrameOf(set), set, drawn);
    struct Expected {
        const char* begins;
        double x;
    };
    const Expected points[] = {{"F(x) ", -1 - std::sqrt(5.0)},
                               {"F(x) has a maximum at x = -1, where F(x) = 1.25", -1},
                               {"F(x) ", -1 + std::sqrt(5.0)}};
    // The first PageDown goes to the first point.
    std::vector<platform::TracePoint> reached;
    for (const Expected& e : points) {
        const platform::TracePoint p = trace(TraceMove::NextPoint);
        ASSERT_EQ(p.lines.size(), 2u);
        EXPECT_EQ(p.lines[1].rfind(e.begins, 0), 0u) << p.lines[1];
        EXPECT_NEAR(Field(p.lines[1], "x"), e.x, 1e-5) << p.lines[1];
        EXPECT_NEAR(Field(p.lines[0], "x"), e.x, 1e-5) << p.lines[0];
        reached.push_back(p);
    }
    EXPECT_EQ(trace(TraceMove::NextPoint).lines[1], "No point of interest further right.");
    EXPECT_EQ(trace(TraceMove::PreviousPoint).lines, reached[1].lines);
    EXPECT_EQ(trace(TraceMove::PreviousPoint).lines, reached[0].lines);
    EXPECT_EQ(trace(TraceMove::PreviousPoint).lines[1], "No point of interest further left.");
    // A step off a point and back: the values line again, then the next point.
    EXPECT_NE(trace(TraceMove::Right).lines[1].find("F(x) = "), std::string::npos);
    EXPECT_EQ(trace(TraceMove::NextPoint).lines, reached[1].lines);
}

TEST(PlotTrace, APolarPlotStepsByAngleAndAnUndefinedValueHasNoMark) {
    model::FunctionSet set = Standard();
    set.coordMode = 'P';
    set.xMin = model::ToReal48(0);
    set.xMax = model::ToReal48(6.2832);
    const std::vector<Function> drawn = {Function::F};
    auto trace = plot::PlotTrace(FrameOf(set), set, drawn);
    platform::TracePoint p = trace(TraceMove::Start);
    // F is undefined at 0 exactly (0 to the power 0): no mark, no tone.
    EXPECT_EQ(p.lines[0], "F(x): angle = 0  r = undefined");
    EXPECT_EQ(p.x, -1);
    EXPECT_FALSE(p.tone.samples.empty());
    EXPECT_TRUE(std::all_of(p.tone.samples.begin(), p.tone.samples.end(),
                            [](std::int16_t v) { return v == 0; }));
    p = trace(TraceMove::Right);
    // Shown to the hundredth that tells the steps apart.
    EXPECT_NEAR(Field(p.lines[0], "angle"), 6.2832 / plot::kPolarTraceSteps, 0.005) << p.lines[0];
    EXPECT_GE(p.x, 0);
    // A tone at the value's pitch: F near 1 in the set's -6.923 .. 6.923,
    // 200 Hz three octaves up by its height.
    const double r = Field(p.lines[0], "r");
    const double pitch = 200 * std::pow(8.0, (r + 6.923) / (2 * 6.923));
    int ups = 0, first = -1, last = -1;
    for (std::size_t i = 2; i + 1 < p.tone.samples.size(); i += 2) {
        const int before = p.tone.samples[i - 2] + p.tone.samples[i - 1];
        const int now = p.tone.samples[i] + p.tone.samples[i + 1];
        if (before < 0 && now >= 0) {
            if (first < 0) first = static_cast<int>(i / 2);
            last = static_cast<int>(i / 2);
            ++ups;
        }
    }
    ASSERT_GT(ups, 2);
    EXPECT_NEAR((ups - 1) * 44100.0 / (last - first), pitch, 0.03 * pitch);
    EXPECT_EQ(trace(TraceMove::NextPoint).lines[1],
              "Points of interest are found on rectangular plots only.");
    // No curve drawn: no trace at all.
    EXPECT_FALSE(plot::PlotTrace(FrameOf(set), set, {}));
}

}  // namespace

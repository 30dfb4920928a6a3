/*
 * Draws randomly chosen pictures in a loop, each built from lines and flood fills in window
 * coordinates. A picture function takes the calibration record by value, sets the window in its
 * own copy, draws its random parameters and hands them to a drawing function, then holds the
 * result for a second. Closed outlines come first, because a fill spreads from its seed until it
 * meets the line colour. The pictures share the platform's random generator and its current colour
 * and line style, so the order of the calls matters.
 */
#include "patterns/math_patterns.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/frame_primitives.hpp"
#include "graphics/graphics_session.hpp"
#include "graphics/standard_frame.hpp"
#include "model/numeric_helpers.hpp"
#include "patterns/timed_pause.hpp"
#include "platform/colour.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/graphics_library.hpp"
#include "platform/keyboard.hpp"
#include "platform/random.hpp"
#include "platform/text_console.hpp"

namespace patterns {
namespace {

using model::ToReal48;

using platform::kBlue;
constexpr double kPi = model::kPi;

// Rounds instead of truncating, so scale itself can come up, and the two end values are about half
// as likely as those between.
int RandomUpTo(double scale) { return static_cast<int>(std::round(scale * platform::Random())); }

// A colour from 2 to 15.
int RandomColour() { return RandomUpTo(13) + 2; }

// Stretches the picture across and squeezes it down, or the other way.
void RandomWindow(model::CalibrationRecord& frame) {
    // s runs from -0.15 to 0.15. At 0.15 the window is 2.0167 by 1.65 each way from the centre, so
    // the picture is wider and flatter; at -0.15 it is 2.3167 by 1.35.
    const double s = 0.3 * platform::Random() - 0.15;
    frame.windowXMin = ToReal48(-2.1667 + s);
    frame.windowXMax = ToReal48(2.1667 - s);
    frame.windowYMin = ToReal48(-1.5 - s);
    frame.windowYMax = ToReal48(1.5 + s);
    model::UpdateScreenTransform(frame);
}

// A second colour that differs from the first.
int OtherColour(int p) {
    const int q = RandomUpTo(15);
    // Halving gives a different colour for any p but 0, and RandomColour starts at 2: p = q = 9
    // gives 4.
    return q == p ? p / 2 : q;
}

}  // namespace

void MathPatterns(model::CalibrationRecord frame) {
    graphics::OpenGraphics();
    graphics::BeginDrawingPage(platform::kYellow);
    graphics::ResetStandardFrame(frame);
    // The title seeded the generator from the clock at start-up. Seeds taken
    // again before each picture, from a clock that moves about a second a
    // picture, are so close that each picture nearly repeats the one before.
    do {
        graphics::ClearGraphicsPage();
        // A Random() of 0.62 gives 12, a rose; 0.7 gives 14, a polygon; only from 0.975 up does
        // the rare grid appear.
        const int n = RandomUpTo(20);
        if (n <= 12) {
            RosePattern(frame, PetalSeed::FromSequence);
        } else if (n <= 19) {
            PolygonPattern(frame);
        } else {
            EllipticGridPattern(frame);
        }
    } while (!platform::KeyPressed());
    platform::ReadLine();
    platform::ReadLine();
    platform::SetActivePage(0);
    graphics::ClearGraphicsPage();
    graphics::LeaveGraphics();
}

void RosePattern(model::CalibrationRecord frame) { RosePattern(frame, PetalSeed::FromClock); }

void RosePattern(model::CalibrationRecord frame, PetalSeed petalSeed) {
    RandomWindow(frame);
    // No blue line is on the cleared page yet, so this fill colours the background.
    graphics::FrameFloodFill(frame, 0, 0, kBlue, RandomColour(), platform::kSolidFill);
    const double rotation = 90 * platform::Random();
    const double offset = 0.6 * platform::Random();
    const double amplitude = 0.8 * platform::Random() + 0.2;
    const int lobes = RandomUpTo(15) + 1;
    const int fill = RandomColour();
    const int shape = RandomUpTo(10);
    DrawRoseCurve(frame, rotation, 0, 0, offset, amplitude, lobes, kBlue, fill,
                  platform::kNormalWidth, shape, petalSeed);
    PauseMilliseconds(1000);
}

void DrawRoseCurve(const model::CalibrationRecord& frame, double rotation, double cx, double cy,
                   double offset, double amplitude, int lobes, int lineColour, int fillColour,
                   int thickness, int shape, PetalSeed petalSeed) {
    platform::SetColor(lineColour);
    platform::SetLineStyle(platform::kSolidLine, 0, thickness);
    auto pointAt = [&](double t, double r) {
        const platform::Point p = shape < 6 ? model::EllipticToRect(0.6, r, t)
                                            : model::PolarToRect(t, r, cx, cy);
        return model::RotateAbout(rotation, p.x, p.y, cx, cy);
    };
    // Each period of the cosine gets 24 steps: 5 lobes take 120 steps of 3 degrees. The last step
    // is a full turn and returns to the first point, closing the outline that the fills rely on.
    const int steps = 24 * lobes;
    const double d = 2 * kPi / steps;
    double previousX = 0, previousY = 0;
    for (int i = 0; i <= steps; ++i) {
        const double t = i * d;
        const auto [x, y] = pointAt(t, amplitude * std::cos(lobes * t) + offset);
        if (i == 0) {
            previousX = x;
            previousY = y;
        }
        graphics::FrameLine(frame, previousX, previousY, x, y);
        previousX = x;
        previousY = y;
    }
    const double petal = kPi / lobes;
    // This reseeds the one shared generator, so later draws elsewhere change too. FromClock is the
    // default argument, so a caller that draws pictures in a row must pass FromSequence.
    if (petalSeed == PetalSeed::FromClock) platform::Randomize();
    const int second = static_cast<int>(std::round(12 * platform::Random() + 2));
    // The petals are filled one after another, as FrameFloodFill fills them;
    // seeds that fall outside the curve fill the same large area again.
    std::vector<graphics::FrameFillSeed> seeds;
    for (int i = 0; i <= 2 * lobes - 1; ++i) {
        const double t = i * petal;
        // At multiples of kPi / lobes the cosine is 1 and -1 in turn, so the seeds sit at the
        // extremes of the curve, and 0.9 pulls them inside the line. Amplitude 0.8 and offset 0.3
        // give radii 0.99 and -0.45.
        const platform::Point seed = pointAt(t, 0.9 * (amplitude * std::cos(lobes * t) + offset));
        seeds.push_back({seed.x, seed.y, i % 2 == 0 ? fillColour : second});
    }
    graphics::FrameFloodFills(frame, seeds, lineColour, platform::kSolidFill);
}

void PolygonPattern(model::CalibrationRecord frame) {
    RandomWindow(frame);
    graphics::FrameArc(frame, 0, 0, 1.5, 90, 0, 0, 360, 36, kBlue, platform::kThickWidth);
    graphics::FrameFloodFill(frame, 0, 0, kBlue, RandomColour(), platform::kSolidFill);
    const int n = RandomUpTo(15) + 5;
    const int p = RandomColour();
    const int q = OtherColour(p);
    PolygonWithDiagonals(frame, n, p, q);
    PauseMilliseconds(1000);
}

void PolygonVertices(const model::CalibrationRecord&, double cx, double cy, double radius, int n,
                     VertexList& vertices) {
    // n + 1 entries are written, so n stops at 40 for the 41 places. Only this copy is clamped;
    // the caller's n stays as it was.
    n = std::clamp(n, 1, static_cast<int>(vertices.size()) - 1);
    const double d = 2 * kPi / n;
    for (int i = 0; i <= n; ++i) {
        const double x = std::cos(i * d) * radius + cx;
        const double y = std::sin(i * d) * radius + cy;
        const platform::Point turned = model::RotateAbout(90, x, y, cx, cy);
        vertices[i] = {turned.x, turned.y};
    }
}

// n must be from 1 to 40, since the loops index v up to n; PolygonPattern passes 5 to 20. The fill
// comes before the diagonals, as it stops only at blue and would paint over lines of another
// colour.
void PolygonWithDiagonals(const model::CalibrationRecord& frame, int n, int fillColour,
                          int diagonalColour) {
    platform::SetColor(kBlue);
    platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormalWidth);
    VertexList v{};
    PolygonVertices(frame, 0, 0, 1.4, n, v);
    for (int i = 0; i <= n - 1; ++i)
        graphics::FrameLine(frame, v[i].x, v[i].y, v[i + 1].x, v[i + 1].y);
    graphics::FrameFloodFill(frame, 0, 0, kBlue, fillColour, platform::kSolidFill);
    platform::SetColor(diagonalColour);
    for (int i = 0; i <= n - 1; ++i) {
        // j = i redraws a side in the diagonal colour. As v[n] repeats v[0], five sides take 15
        // lines: 10 distinct pairs, 4 repeats and one single point.
        for (int j = i; j <= n - 1; ++j) {
            graphics::FrameLine(frame, v[i].x, v[i].y, v[j + 1].x, v[j + 1].y);
        }
    }
}

void EllipticGridPattern(model::CalibrationRecord frame) {
    frame.windowXMin = ToReal48(-2.1667);
    frame.windowXMax = ToReal48(2.1667);
    frame.windowYMin = ToReal48(-1.5);
    frame.windowYMax = ToReal48(1.5);
    model::UpdateScreenTransform(frame);
    const int p = RandomColour();
    const int q = OtherColour(p);
    EllipticGrid(frame, q, p);
    PauseMilliseconds(1000);
}

void EllipticGrid(const model::CalibrationRecord& frame, int lineColour, int fillColour) {
    constexpr double kFocus = 0.5;
    const double h = 2 * kPi / 18;
    platform::SetColor(lineColour);
    platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormalWidth);
    // The outermost ellipse goes first so that the fill from the centre meets no inner line; the
    // smaller ones are then drawn on top.
    for (int i = 5; i >= 0; --i) {
        const double u = i * h;
        auto [previousX, previousY] = model::EllipticToRect(kFocus, u, 0);
        for (int j = 1; j <= 18; ++j) {
            const auto [x, y] = model::EllipticToRect(kFocus, u, j * h);
            graphics::FrameLine(frame, previousX, previousY, x, y);
            previousX = x;
            previousY = y;
        }
        if (i == 5) {
            graphics::FrameFloodFill(frame, 0, 0, lineColour, fillColour, platform::kSolidFill);
        }
    }
    // j * h - kPi runs from -5h to 5h, so each hyperbola ends on the outermost ellipse. Negative
    // values cover the other half of the plane, so v needs only 0 to 180 degrees.
    for (int i = 0; i <= 9; ++i) {
        const double v = i * h;
        auto [previousX, previousY] = model::EllipticToRect(kFocus, 4 * h - kPi, v);
        for (int j = 4; j <= 14; ++j) {
            const auto [x, y] = model::EllipticToRect(kFocus, j * h - kPi, v);
            graphics::FrameLine(frame, previousX, previousY, x, y);
            previousX = x;
            previousY = y;
        }
    }
}

}  // namespace patterns

// Where a plot's curves cross zero, turn and meet, against values worked
// out here in long double, not taken from the evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "graphics/standard_frame.hpp"
#include "model/function_set.hpp"
#include "model/evaluation.hpp"
#include "model/real48.hpp"
#include "platform/host.hpp"
#include "plot/plot_screen.hpp"
#include "plot/plot_trace.hpp"
#include "plot/points_of_interest.hpp"

namespace {

using model::Function;
using model::ToReal48;
using plot::InterestCurve;
using plot::InterestKind;
using plot::PointOfInterest;

model::FunctionSet Window(model::FunctionSet set, double xMin, double xMax) {
    set.xMin = ToReal48(xMin);
    set.xMax = ToReal48(xMax);
    set.yMin = ToReal48(-4);
    set.yMax = ToReal48(4);
    return set;
}

model::FunctionSet Standard() {
    model::FunctionSet set{};
    model::SetStandardValues(set);
    return set;
}

// c0 + c1 x^(num/den) as F or G's polynomial.
void Polynomial(model::FunctionSet& set, Function which, double c0, double c1, double num,
                double den = 1) {
    (which == Function::F ? set.fForm : set.gForm) = model::PolynomialForm;
    model::FormSlot& slot = model::SlotOf(model::DefinitionOf(set, which), model::PolynomialForm);
    slot.coef.fill(ToReal48(0));
    slot.expNum.fill(ToReal48(1));
    slot.expDen.fill(ToReal48(1));
    slot.coef[0] = ToReal48(c0);
    slot.coef[1] = ToReal48(c1);
    slot.expNum[1] = ToReal48(num);
    slot.expDen[1] = ToReal48(den);
}

// name(k x) as G's trigonometric form.
void Trig(model::FunctionSet& set, const char* name, double k) {
    set.gForm = model::TrigForm;
    model::AssignText(set.gTrigName, name);
    model::SlotOf(set.gDef, model::TrigForm).coef[3] = ToReal48(k);
}

plot::PointsOfInterest Find(const model::FunctionSet& set, plot::PlotItem item) {
    model::CalibrationRecord frame{};
    graphics::SetDefaultCalibration(frame, 639, 349);
    graphics::ResetStandardFrame(frame);
    plot::SetRectWindow(frame, model::ToDouble(set.xMin), model::ToDouble(set.yMin),
                        model::ToDouble(set.xMax), model::ToDouble(set.yMax));
    return plot::FindPointsOfInterest(frame, set, plot::CurvesOf(item));
}

std::vector<PointOfInterest> Only(const plot::PointsOfInterest& found, InterestKind kind,
                                  InterestCurve curve) {
    std::vector<PointOfInterest> points;
    for (const PointOfInterest& p : found.points)
        if (p.kind == kind && p.curve == curve) points.push_back(p);
    return points;
}

// A root of g between a and b by bisection in long double.
double RootOf(const std::function<long double(long double)>& g, long double a, long double b) {
    for (int i = 0; i < 200; ++i) {
        const long double m = (a + b) / 2;
        ((g(m) < 0) == (g(a) < 0) ? a : b) = m;
    }
    return static_cast<double>((a + b) / 2);
}

// A six-byte real's last bit at x.
double Unit(double x) {
    return std::ldexp(1.0, std::ilogb(x == 0 ? 1e-30 : x) - model::real48_bits::kFractionBits);
}

// x lies where a root's sign changes: the two six-byte reals around it are
// neighbours (or one point at a value of zero), and it is within a few units
// of the true root (the six-byte steps round the value on the way).
void ExpectRootNear(const PointOfInterest& p, double truth) {
    EXPECT_NEAR(p.x, truth, 4 * Unit(truth) + 1e-30) << plot::CurveName(p.curve);
    EXPECT_LE(p.xLow, p.x);
    EXPECT_GE(p.xHigh, p.x);
    if (p.xLow != p.xHigh) {
        EXPECT_EQ(plot::NextSixByte(p.xLow), p.xHigh);
    }
    EXPECT_EQ(model::NearestSixByte(p.x), p.x);
}

TEST(PointsOfInterest, TheStandardFHasItsRootsAndItsMaximumWhereAlgebraPutsThem) {
    const plot::PointsOfInterest found = Find(Standard(), plot::PlotItem::F);
    ASSERT_EQ(found.listing, plot::InterestListing::Listed);
    EXPECT_FALSE(found.cut);
    const auto roots = Only(found, InterestKind::Root, InterestCurve::F);
    ASSERT_EQ(roots.size(), 2u);
    ExpectRootNear(roots[0], -1 - std::sqrt(5.0));
    ExpectRootNear(roots[1], -1 + std::sqrt(5.0));
    const auto maxima = Only(found, InterestKind::Maximum, InterestCurve::F);
    ASSERT_EQ(maxima.size(), 1u);
    EXPECT_NEAR(maxima[0].x, -1, 1e-5);
    EXPECT_EQ(maxima[0].y, 1.25);
    // The true maximum lies where the values no longer tell x apart, and
    // that stretch is as narrow as a parabola's flatness allows.
    EXPECT_LE(maxima[0].xLow, -1.0);
    EXPECT_GE(maxima[0].xHigh, -1.0);
    EXPECT_LT(maxima[0].xHigh - maxima[0].xLow, 1e-4);
    EXPECT_TRUE(Only(found, InterestKind::Minimum, InterestCurve::F).empty());
    EXPECT_EQ(found.points.size(), 3u);  // plot L draws F only
}

// G = sin(k x): roots at the multiples of pi/k, maxima and minima between.
TEST(PointsOfInterest, ASineHasARootAtEachMultipleOfPiAndAnExtremumBetween) {
    struct Case {
        double k, xMin, xMax;
    };
    for (const Case c : {Case{1, -9.999, 9.999}, Case{1, 0.5, 12}, Case{3, -2, 2.5}}) {
        SCOPED_TRACE(testing::Message() << "sin(" << c.k << "x) from " << c.xMin);
        model::FunctionSet set = Window(Standard(), c.xMin, c.xMax);
        Trig(set, "sin", c.k);
        const plot::PointsOfInterest found = Find(set, plot::PlotItem::G);
        const double xMin = model::ToDouble(set.xMin), xMax = model::ToDouble(set.xMax);
        const double period = std::numbers::pi / c.k;
        std::vector<double> roots, turns;
        for (int n = -20; n <= 20; ++n) {
            if (n * period >= xMin && n * period <= xMax) roots.push_back(n * period);
            const double turn = (n + 0.5) * period;
            if (turn > xMin && turn < xMax) turns.push_back(turn);
        }
        const auto found_roots = Only(found, InterestKind::Root, InterestCurve::G);
        ASSERT_EQ(found_roots.size(), roots.size());
        for (std::size_t i = 0; i < roots.size(); ++i) ExpectRootNear(found_roots[i], roots[i]);
        std::vector<PointOfInterest> found_turns;
        for (const PointOfInterest& p : found.points)
            if (p.kind == InterestKind::Maximum || p.kind == InterestKind::Minimum)
                found_turns.push_back(p);
        ASSERT_EQ(found_turns.size(), turns.size());
        for (std::size_t i = 0; i < turns.size(); ++i) {
            EXPECT_NEAR(found_turns[i].x, turns[i], 2e-5);
            const double value = std::sin(c.k * turns[i]);
            EXPECT_EQ(found_turns[i].kind,
                      value > 0 ? InterestKind::Maximum : InterestKind::Minimum);
            EXPECT_NEAR(found_turns[i].y, value, 1e-11);
        }
    }
}

// A change of sign across a pole, a jump or a gap is no root, and the edge
// of a pole is no extremum.
TEST(PointsOfInterest, PolesJumpsAndGapsGiveNoPoints) {
    struct Case {
        const char* name;
        std::function<void(model::FunctionSet&)> make;
        plot::PlotItem item;
        std::vector<double> roots;  // of the one curve looked at
        InterestCurve curve;
    };
    const double pi = std::numbers::pi;
    const std::vector<Case> cases = {
        {"tan x",
         [](model::FunctionSet& s) { Trig(s, "tan", 1); },
         plot::PlotItem::G,
         {-3 * pi, -2 * pi, -pi, 0, pi, 2 * pi, 3 * pi},
         InterestCurve::G},
        {"ctn x",
         [](model::FunctionSet& s) { Trig(s, "ctn", 1); },
         plot::PlotItem::G,
         {-2.5 * pi, -1.5 * pi, -0.5 * pi, 0.5 * pi, 1.5 * pi, 2.5 * pi},
         InterestCurve::G},
        {"1 / x",
         [](model::FunctionSet& s) { Polynomial(s, Function::F, 0, 1, -1); },
         plot::PlotItem::F,
         {},
         InterestCurve::F},
        {"1 / x^3 + 0.5",
         [](model::FunctionSet& s) { Polynomial(s, Function::F, 0.5, 1, -3); },
         plot::PlotItem::F,
         {-std::cbrt(2.0)},
         InterestCurve::F},
        // |x| / x: -1, then 1, undefined at 0 alone.
        {"|x| / x",
         [](model::FunctionSet& s) {
             Polynomial(s, Function::F, 0, 1, 2);
             model::SlotOf(s.fDef, model::PolynomialForm).expNum[0] = ToReal48(1);
             model::SlotOf(s.fDef, model::PolynomialForm).expDen[0] = ToReal48(2);
             Polynomial(s, Function::G, 0, 1, 1);
             s.hCombination = model::HFOverG;
         },
         plot::PlotItem::FGAndH,
         {},
         InterestCurve::H},
        // x (x^2 - 1)^(1/2): negative left of -1, positive right of 1, none between.
        {"x (x^2 - 1)^(1/2)",
         [](model::FunctionSet& s) {
             s.fForm = model::ProductForm;
             model::FormSlot& slot = model::SlotOf(s.fDef, model::ProductForm);
             slot.coef.fill(ToReal48(0));
             slot.expNum.fill(ToReal48(1));
             slot.expDen.fill(ToReal48(1));
             slot.coef[1] = ToReal48(1);  // (x^2 - 1)^(1/2)
             slot.expNum[1] = ToReal48(2);
             slot.coef[2] = ToReal48(-1);
             slot.expDen[2] = ToReal48(2);
             slot.coef[3] = ToReal48(1);  // x
             slot.coef[6] = ToReal48(1);  // 1
         },
         plot::PlotItem::F,
         {},
         InterestCurve::F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::FunctionSet set = Window(Standard(), -9.999, 9.999);
        c.make(set);
        const plot::PointsOfInterest found = Find(set, c.item);
        const auto roots = Only(found, InterestKind::Root, c.curve);
        ASSERT_EQ(roots.size(), c.roots.size());
        for (std::size_t i = 0; i < roots.size(); ++i) ExpectRootNear(roots[i], c.roots[i]);
        // None of these curves turns: each piece rises or falls throughout.
        EXPECT_TRUE(Only(found, InterestKind::Maximum, c.curve).empty());
        EXPECT_TRUE(Only(found, InterestKind::Minimum, c.curve).empty());
    }
}

// F = x^2 - 2 and G = sin x, as in the lesson: they meet twice, H = F - G
// is zero there, and F's minimum and G's turns are listed beside.
TEST(PointsOfInterest, FAndGMeetWhereTheirDifferenceChangesSign) {
    model::FunctionSet set = Window(Standard(), -6, 6);
    Polynomial(set, Function::F, -2, 1, 2);
    Trig(set, "sin", 1);
    set.hCombination = model::HFMinusG;
    const auto difference = [](long double x) { return x * x - 2 - std::sin(x); };
    const std::vector<double> meetings = {RootOf(difference, -2, 0), RootOf(difference, 0, 2)};
    for (const plot::PlotItem item : {plot::PlotItem::FAndG, plot::PlotItem::FGAndH}) {
        const plot::PointsOfInterest found = Find(set, item);
        const auto crossings = Only(found, InterestKind::Crossing, InterestCurve::FAndG);
        ASSERT_EQ(crossings.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            ExpectRootNear(crossings[i], meetings[i]);
            EXPECT_NEAR(crossings[i].y, meetings[i] * meetings[i] - 2, 1e-10);  // F's value
        }
        const auto hRoots = Only(found, InterestKind::Root, InterestCurve::H);
        EXPECT_EQ(hRoots.size(), item == plot::PlotItem::FGAndH ? 2u : 0u);
        for (std::size_t i = 0; i < hRoots.size(); ++i) ExpectRootNear(hRoots[i], meetings[i]);
        const auto fMinima = Only(found, InterestKind::Minimum, InterestCurve::F);
        ASSERT_EQ(fMinima.size(), 1u);
        EXPECT_NEAR(fMinima[0].x, 0, 1e-5);
        EXPECT_EQ(fMinima[0].y, -2);
        for (std::size_t i = 1; i < found.points.size(); ++i)
            EXPECT_LE(found.points[i - 1].x, found.points[i].x);
    }
    // Plot L and M draw one curve: nothing meets.
    EXPECT_TRUE(
        Only(Find(set, plot::PlotItem::F), InterestKind::Crossing, InterestCurve::FAndG).empty());
}

TEST(PointsOfInterest, AFastSineIsListedUpToTheBoundInOrderOfX) {
    model::FunctionSet set = Window(Standard(), -10, 10);
    Trig(set, "sin", 50);  // 318 roots, 318 turns
    const plot::PointsOfInterest found = Find(set, plot::PlotItem::G);
    EXPECT_TRUE(found.cut);
    ASSERT_EQ(found.points.size(), plot::kMostPointsOfInterest);
    const double step = std::numbers::pi / 100;  // a root, then a turn, every step
    const double first = std::ceil(-10 / step) * step;
    for (std::size_t i = 0; i < found.points.size(); ++i) {
        SCOPED_TRACE(i);
        const PointOfInterest& p = found.points[i];
        EXPECT_NEAR(p.x, first + static_cast<double>(i) * step, 2e-5);
        EXPECT_EQ(p.kind == InterestKind::Root, i % 2 == 0);
    }
}

TEST(PointsOfInterest, PolarPlotsAndEmptyWindowsListNone) {
    model::FunctionSet polar = Standard();
    polar.coordMode = 'P';
    EXPECT_EQ(Find(polar, plot::PlotItem::FGAndH).listing, plot::InterestListing::Polar);
    EXPECT_TRUE(Find(polar, plot::PlotItem::FGAndH).points.empty());
    const model::FunctionSet upsideDown = Window(Standard(), 3, -3);
    EXPECT_EQ(Find(upsideDown, plot::PlotItem::F).listing, plot::InterestListing::NoWindow);
}

// Sets of every form and combination, with constants as the editor takes
// them (coefficients from -20 to 20, exponents one-digit fractions): the
// search ends, lists at most its bound, in order of x and inside the
// window, each value the evaluation's own at its x, and a trace can visit
// every point.
model::FunctionSet AnySet(unsigned seed) {
    std::mt19937 random(seed);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    model::FunctionSet set = Window(Standard(), -pick(1, 20), pick(1, 20));
    set.fForm = pick(1, 5);
    set.gForm = pick(1, 5);
    set.hCombination = pick(1, 8);
    const char* names[] = {"sin", "cos", "tan", "ctn"};
    model::AssignText(set.fTrigName, names[pick(0, 3)]);
    model::AssignText(set.gTrigName, names[pick(0, 3)]);
    for (model::FunctionDef* def : {&set.fDef, &set.gDef}) {
        for (int form = 1; form <= 5; ++form) {
            model::FormSlot& slot = model::SlotOf(*def, form);
            for (std::size_t k = 0; k < 10; ++k) {
                slot.coef[k] = ToReal48(pick(-40, 40) / 2.0);
                slot.expNum[k] = ToReal48(pick(-3, 3));
                slot.expDen[k] = ToReal48(pick(1, 3));
            }
            if (form >= model::ExponentialForm) slot.coef[0] = ToReal48(pick(2, 9));  // a base
        }
    }
    return set;
}

TEST(PointsOfInterest, AnySetIsSearchedWithinItsBounds) {
    std::size_t listed = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const model::FunctionSet set = AnySet(seed);
        const plot::PointsOfInterest found = Find(set, plot::PlotItem::FGAndH);
        const double xMin = model::ToDouble(set.xMin), xMax = model::ToDouble(set.xMax);
        EXPECT_LE(found.points.size(), plot::kMostPointsOfInterest);
        listed += found.points.size();
        for (std::size_t i = 0; i < found.points.size(); ++i) {
            const PointOfInterest& p = found.points[i];
            if (i > 0) {
                EXPECT_LE(found.points[i - 1].x, p.x);
            }
            EXPECT_GE(p.x, xMin);
            EXPECT_LE(p.x, xMax);
            EXPECT_LE(p.xLow, p.x);
            EXPECT_GE(p.xHigh, p.x);
            const model::Value value = p.curve == InterestCurve::H
                                           ? model::EvaluateH(p.x, set)
                                           : model::EvaluateFunction(p.x, set,
                                                                     p.curve == InterestCurve::G
                                                                         ? Function::G
                                                                         : Function::F);
            ASSERT_TRUE(value.has_value()) << plot::PointSentence(p);
            EXPECT_EQ(*value, p.y) << plot::PointSentence(p);
        }
        const std::vector<Function> drawn = {Function::F, Function::G, Function::H};
        model::CalibrationRecord frame{};
        graphics::SetDefaultCalibration(frame, 639, 349);
        graphics::ResetStandardFrame(frame);
        plot::SetRectWindow(frame, xMin, model::ToDouble(set.yMin), xMax,
                            model::ToDouble(set.yMax));
        if (auto trace = plot::PlotTrace(frame, set, drawn)) {
            std::size_t visited = 0;
            while (trace(platform::TraceMove::NextPoint).lines.back().rfind("No point", 0) != 0) {
                ASSERT_LE(++visited, found.points.size());
            }
            EXPECT_EQ(visited, found.points.size());
        }
    }
    EXPECT_GT(listed, 200u);  // the sets have curves with points to find
}

// The six-byte reals' order, across zero and a power of two.
TEST(PointsOfInterest, SixByteNeighboursAreOneUnitApart) {
    for (const double x : {1.0, -1.0, 1.5, 3.14159, -1e-30, 2e20}) {
        SCOPED_TRACE(x);
        const double v = model::NearestSixByte(x);
        const double next = plot::NextSixByte(v), before = plot::PreviousSixByte(v);
        EXPECT_GT(next, v);
        EXPECT_LT(before, v);
        EXPECT_EQ(model::NearestSixByte(next), next);
        EXPECT_EQ(model::NearestSixByte((v + next) / 2) == v ||
                      model::NearestSixByte((v + next) / 2) == next,
                  true);
        EXPECT_EQ(plot::PreviousSixByte(next), v);
    }
    EXPECT_EQ(plot::NextSixByte(1.0), 1 + std::ldexp(1.0, -39));
    EXPECT_EQ(plot::PreviousSixByte(1.0), 1 - std::ldexp(1.0, -40));
    EXPECT_EQ(plot::NextSixByte(0.0), std::ldexp(1.0, -128));
    EXPECT_EQ(plot::PreviousSixByte(std::ldexp(1.0, -128)), 0.0);
}

}  // namespace

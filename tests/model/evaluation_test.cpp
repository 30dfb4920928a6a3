/*
 * Checks function evaluation against hand-worked values, from single powers up to whole function
 * sets. RealPower comes first, then EvaluateForm on arrays built by Slot, then EvaluateFunction
 * and EvaluateH on sets that start from SetStandardValues and have fields replaced, and last the
 * rounding of single steps. Results mostly pass through ExpectValue, which takes a missing value
 * as an answer in its own right and requires a present one to be exactly a six-byte real, however
 * wide the tolerance.
 */
#include "model/evaluation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "model/numeric_helpers.hpp"

namespace {

using model::UndefinedValue;

// Of type nullopt_t, so it converts to a Value in tables that also hold plain doubles.
constexpr std::nullopt_t kU = UndefinedValue;
// The six-byte real 999.999 that files once used to mean "no value".
constexpr double kOldMarker = 0xF9FFEF9DB2LL / 0x1p30;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The value as the records store it.
double AsSixByteReal(double value) { return model::ToDouble(model::ToReal48(value)); }

// Expected kU means no value; otherwise the value to within a relative
// tolerance (0 exactly), and always exactly a six-byte real.
void ExpectValue(const model::Value& actual, const model::Value& expected,
                 double tolerance = 1e-10) {
    // A missing value is settled before anything is dereferenced. The message reads *actual only
    // when the check fails, and then there is a value to read.
    if (model::IsUndefined(expected)) {
        EXPECT_TRUE(model::IsUndefined(actual)) << "value " << *actual;
        return;
    }
    // Fatal, as the lines below dereference actual; it leaves only this helper, and the calling
    // test goes on with its next case.
    ASSERT_FALSE(model::IsUndefined(actual)) << "expected " << *expected;
    EXPECT_NEAR(*actual, *expected, tolerance * std::fabs(*expected));
    EXPECT_EQ(AsSixByteReal(*actual), *actual) << "not a six-byte real";
}

// A constant stored as the bytes older files wrote for "no value" is a
// number like any other, from the file's bytes to F's value; only a step
// that has no value (here an even root of a negative) leaves a gap.
TEST(NoValueTest, AFileConstantOfTheOldMarkerIsAValueAndOnlyAFaultIsAGap) {
    const std::array<std::uint8_t, 6> bytes = {0x8A, 0xB2, 0x9D, 0xEF, 0xFF, 0x79};
    model::FunctionSet set{};
    model::SetStandardValues(set);
    set.fForm = model::PolynomialForm;
    model::FormSlot& slot = model::SlotOf(set.fDef, model::PolynomialForm);
    // With the other constants 0 and every exponent 1, F is c0 alone at each x.
    slot.coef.fill(model::ToReal48(0));
    slot.expNum.fill(model::ToReal48(1));
    slot.expDen.fill(model::ToReal48(1));
    slot.coef[0] = model::Real48{bytes};
    for (double x : {-3.0, 0.0, 2.0}) {
        ExpectValue(model::EvaluateFunction(x, set, model::Function::F), kOldMarker, 0);
    }
    slot.expDen[0] = model::ToReal48(2);  // the square root of the sum
    // The sum is now negative under an outer exponent of 1/2, so F has no value although each term
    // has one.
    slot.coef[0] = model::ToReal48(-kOldMarker);
    EXPECT_TRUE(model::IsUndefined(model::EvaluateFunction(2, set, model::Function::F)));
}

TEST(RealPowerTest, FollowsItsRulesInOrder) {
    // The sign follows the numerator and denominator as given, never reduced: -8 to 2/2 is 8 and
    // to 3/3 is -8, while -4 to 1/2 has no value. The size comes from the unrounded quotient, so 4
    // to 1/0.5 is 4^2 = 16 though 0.5 counts as 1. The result's decimal logarithm decides the
    // range: 0.5 to -200 has about 60.2, above 38, so no value; 0.5 to 200 has -60.2 and becomes
    // 0.
    const struct {
        const char* name;
        // The order shows where two rules could apply: -1E-38 to 1/2 is flushed to 0 before the
        // even root is looked at, and 3e9/1e9 has no value although the quotient is only 3.
        double x, num, den;
        model::Value expected;
    } cases[] = {
        {"odd root of a negative base", -8, 1, 3, -2},
        {"odd root, even numerator", -8, 2, 3, 4},
        {"integer power of a negative base", -2, 3, 1, -8},
        {"negative odd root", -27, -1, 3, -1.0 / 3},
        {"even root of a negative base", -4, 1, 2, kU},
        {"negative power of 0", 0, -1, 1, kU},
        {"0 to the power 0", 0, 0, 1, kU},
        {"0 to a power that rounds to 0", 0, 0.3, 1, kU},
        {"positive power of 0", 0, 2, 1, 0},
        {"power 0", 5, 0, 1, 1},
        {"power 0 of a negative base", -5, 0, 1, 1},
        {"a tiny exponent is 0", 2, 1e-36, 1, 1},
        {"tiny base flushed to 0", 1E-38, 1, 1, 0},
        {"tiny negative base flushed, so no even root", -1E-38, 1, 2, 0},
        {"negative zero is 0", -0.0, 1, 2, 0},
        {"negative zero to the power 0", -0.0, 0, 1, kU},
        {"decimal logarithm above 38", 10, 39, 1, kU},
        {"decimal logarithm below -38", 10, -39, 1, 0},
        {"decimal logarithm 38", 10, 38, 1, 1e38},
        {"decimal logarithm -38", 10, -38, 1, 1e-38},
        {"decimal logarithm 38.1, a value a six-byte real could hold", 10, 381, 10, kU},
        {"decimal logarithm -38.1, a value a six-byte real could hold", 10, -381, 10, 0},
        {"small base, large power", 0.5, -200, 1, kU},
        {"small base, large negative power", 0.5, 200, 1, 0},
        {"zero denominator", 2, 1, 0, kU},
        {"denominator rounding to 0", 2, 1, 0.4, kU},
        {"denominator 0.5 rounds to 1, the power is num/den", 4, 1, 0.5, 16},
        {"unreduced 2/2: even numerator, positive", -8, 2, 2, 8},
        {"unreduced 3/3: odd numerator, negative", -8, 3, 3, -8},
        {"fractional power", 2, 1, 2, std::sqrt(2.0)},
        {"numerator at the 32-bit limit", 2, 2147483647, 2147483647, 2},
        {"numerator beyond 32 bits", 2, 3e9, 1e9, kU},
        {"denominator beyond 32 bits", 2, 1, 3e9, kU},
        {"base beyond the six-byte range", 1e300, 1, 1, kU},
        {"infinite base", kInf, 1, 1, kU},
        {"base not a number", kNaN, 1, 1, kU},
        {"numerator not a number", 2, kNaN, 1, kU},
        {"infinite denominator", 2, 1, -kInf, kU},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The default 1e-10 is about a hundred times the relative rounding of a six-byte real,
        // near 1e-12, which leaves room for errors in the logarithms.
        ExpectValue(model::RealPower(c.x, c.num, c.den), c.expected);
    }
}

// A slot as the standard set starts it: every c 0, every exponent 1/1.
struct Slot {
    // Only the exponents are filled in by the constructor; the zero constants rest on SlotArrays'
    // own initial values.
    model::SlotArrays arrays;
    Slot() {
        arrays.expNum.fill(1);
        arrays.expDen.fill(1);
    }
    // Rounds the constant as a record would, so 0.1 becomes the nearest six-byte real. Returns the
    // slot itself so that calls chain.
    Slot& C(std::size_t k, double value) {
        arrays.coef[k] = AsSixByteReal(value);
        return *this;
    }
    Slot& P(std::size_t k, double num, double den = 1) {
        arrays.expNum[k] = num;
        arrays.expDen[k] = den;
        return *this;
    }
};

struct FormCase {
    const char* name;
    int form;
    const char* trig;
    Slot slot;
    double x;
    model::Value expected;
    double tolerance = 1e-10;
};

// c1 + c2 t(c3 x + c4) and the like: c2 = c3 = 1, the rest 0.
Slot Unit() { return Slot().C(2, 1).C(3, 1); }
// The same with the base b0.
Slot Based(double b0) { return Unit().C(0, b0); }

// Seven decimals fall short of e by about 1 part in 10^8, so logarithms to this base differ
// slightly from natural ones and their row allows 1e-7.
const double kE = AsSixByteReal(2.7182818);
const double kPi = model::kPi;

// A power is taken even when its constant is 0, so a root that does not exist leaves the whole
// form without a value. So does a step out of range: 1e30 * 1e30 has no value, though the third
// factor 1e-30 would bring the product back to 1e30. A negative exponential base takes its sign
// from the rounded exponent: 0.5 rounds to 1, which is odd, so -2 gives -sqrt(2).
TEST(FormTest, EachFormFollowsItsFormula) {
    // clang-format off
    const FormCase cases[] = {
        // Polynomial: {c0 + c1 x^p1 + ... + c5 x^p5}^p0
        {"polynomial, a zero term still takes its root", 1, "", Slot().C(0, 1).P(1, 1, 2), -1, kU},
        {"polynomial, the same root where it exists", 1, "", Slot().C(0, 1).P(1, 1, 2), 4, 1},
        {"polynomial, every term", 1, "",
         Slot().C(0, 1).C(1, 2).C(2, 3).C(3, 4).C(4, 5).C(5, 6).P(2, 2).P(3, 3).P(4, -1).P(5, 1, 3),
         8, 1 + 16 + 3 * 64 + 4 * 512 + 5.0 / 8 + 6 * 2},
        {"polynomial, the outer power", 1, "", Slot().C(1, 1).P(0, 2), 3, 9},
        {"polynomial, outer even root of a negative sum", 1, "", Slot().C(1, 1).P(0, 1, 2), -4, kU},
        {"polynomial, coefficient times a power near 1E38", 1, "", Slot().C(1, 10000).P(1, 38), 10,
         kU},
        {"polynomial, sum beyond the range", 1, "", Slot().C(0, 1.5e38).C(1, 1.5e38), 1, kU},
        {"polynomial, c0 exactly 999.999 is a value", 1, "", Slot().C(0, 999.999), 2, kOldMarker},
        {"trigonometric, c2 v exactly 999.999 at x = 0", 3, "cos", Unit().C(1, 0).C(2, 999.999), 0,
         kOldMarker},
        {"exponential, c2 v exactly 999.999 at x = 0", 4, "", Based(2).C(1, 0).C(2, 999.999), 0,
         kOldMarker},
        // Product: {(c1 x^p1 + c2)^p2 (c3 x^p3 + c4)^p4 (c5 x^p5 + c6)^p6}^p7
        {"product, standard G", 2, "", Slot().C(1, 1).C(2, 2).C(3, 3).C(4, 4).C(5, 5), 1, 105},
        {"product, c6 shifts the third factor", 2, "",
         Slot().C(1, 1).C(2, 2).C(3, 3).C(4, 4).C(5, 5).C(6, 1), 1, 126},
        {"product, each factor's power", 2, "",
         Slot().C(1, 1).C(2, 2).C(3, 3).C(4, 4).C(5, 5).C(6, 1).P(2, 2).P(4, -1).P(6, 1, 2).P(1, 2)
             .P(3, 3).P(5, 2),
         2, 36 * (1.0 / 28) * std::sqrt(21.0)},
        {"product, the outer power", 2, "", Slot().C(1, 1).C(2, 2).C(3, 3).C(4, 4).C(5, 5).P(7, 1, 2),
         1, std::sqrt(105.0)},
        {"product, one factor undefined", 2, "", Slot().C(1, 1).C(2, 2).C(3, 1).C(5, 1).P(2, 1, 2), -3,
         kU},
        {"product, first two factors beyond the range", 2, "",
         Slot().C(2, 1e30).C(4, 1e30).C(6, 1e-30), 1, kU},
        // Trigonometric: {c1 + c2 [t0(c3 x^p2 + c4)]^p1}^p3
        {"sin", 3, "sin", Unit(), kPi / 6, 0.5, 1e-9},
        {"cos", 3, "cos", Unit(), 0, 1},
        {"tan", 3, "tan", Unit(), kPi / 4, 1, 1e-9},
        {"tan of 0", 3, "tan", Unit(), 0, 0},
        {"ctn", 3, "ctn", Unit(), kPi / 4, 1, 1e-9},
        {"ctn where sin is exactly 0", 3, "ctn", Unit(), 0, kU},
        {"sin with c1, c2 and the outer power", 3, "sin", Unit().C(1, 2).C(2, 3).P(3, 2), kPi / 2, 25,
         1e-9},
        {"sin squared", 3, "sin", Unit().P(1, 2), kPi / 4, 0.5, 1e-9},
        {"c3, p2 and c4 inside", 3, "cos", Unit().C(3, 2).P(2, 2).C(4, 1), 1, std::cos(3.0), 1e-9},
        {"the name with a capital", 3, "Sin", Unit(), 1, kU},
        {"the name sine", 3, "sine", Unit(), 1, kU},
        {"the name with a space", 3, "sin ", Unit(), 1, kU},
        {"no name", 3, "", Unit(), 1, kU},
        // Exponential: {c1 + c2 b0^(c3 x^p1 + c4)}^p2
        {"e to the x", 4, "", Based(2.7182818), 1, kE},
        {"e to the 0", 4, "", Based(2.7182818), 0, 1},
        {"2 to the 10", 4, "", Based(2), 10, 1024},
        {"c1, c2 and the outer power", 4, "", Based(2).C(1, 1).C(2, 2).P(2, 2), 3, 289},
        {"negative base, odd exponent", 4, "", Based(-2), 3, -8},
        {"negative base, even exponent", 4, "", Based(-2), 2, 4},
        {"negative base takes its sign from the rounded exponent", 4, "", Based(-2), 0.5,
         -std::sqrt(2.0)},
        {"power beyond 1E38", 4, "", Based(10), 39, kU},
        {"exponent beyond 32 bits", 4, "", Based(1).C(3, 3e9), 1, kU},
        {"base 0, positive exponent", 4, "", Based(0), 1, 0},
        {"base 0, negative exponent", 4, "", Based(0), -1, kU},
        // Logarithmic: {c1 + c2 log_b0(c3 x^p1 + c4)}^p2
        {"base e is the natural logarithm", 5, "", Based(2.7182818), 10, std::log(10.0), 1e-7},
        {"base 10", 5, "", Based(10), 1000, 3},
        {"c4 shifts the argument", 5, "", Based(10).C(4, 1), 99, 2},
        {"c1, c2 and the outer power", 5, "", Based(2).C(1, 1).C(2, 3).P(2, 1, 2), 8, std::sqrt(10.0)},
        {"argument 0", 5, "", Based(10), 0, kU},
        {"negative argument", 5, "", Based(10), -1, kU},
        {"base 1", 5, "", Based(1), 10, kU},
        {"base 0", 5, "", Based(0), 10, kU},
        {"negative base", 5, "", Based(-2), 10, kU},
        // Codes from a damaged file
        {"form code 0", 0, "sin", Unit(), 1, kU},
        {"form code 6", 6, "sin", Unit(), 1, kU},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectValue(model::EvaluateForm(c.form, c.x, c.slot.arrays, c.trig), c.expected,
                    c.tolerance);
    }
}

TEST(FormTest, TanNearAQuarterTurnIsLargeUntilItsPowerPassesTheLimit) {
    // No number in this format equals pi / 2, so the cosine is tiny but not 0 and the quotient
    // exists. Its fourth power, above 1e40, passes the limit of 38 for the decimal logarithm.
    const model::Value v = model::EvaluateForm(3, kPi / 2, Unit().arrays, "tan");
    ASSERT_FALSE(model::IsUndefined(v));
    EXPECT_GT(std::fabs(*v), 1e10);
    EXPECT_TRUE(model::IsUndefined(model::EvaluateForm(3, kPi / 2, Unit().P(1, 4).arrays, "tan")));
}

TEST(FormTest, AStepThatComesOutAsExactly999Point999KeepsItsValue) {
    // c0 + x is exactly 999.999 at x = 1, and the outer power 0 gives 1.
    const Slot slot = Slot().C(0, kOldMarker - 1).C(1, 1).P(0, 0);
    // Confirms that the marker less 1 survived the rounding in Slot::C; otherwise the sum would
    // miss the marker and the test would prove nothing.
    ASSERT_EQ(slot.arrays.coef[0], kOldMarker - 1);
    ExpectValue(model::EvaluateForm(1, 1, slot.arrays, ""), 1);
    // Part-way through the sum it is a value like any other.
    const Slot further = Slot(slot).C(2, 1).P(0, 1);
    ExpectValue(model::EvaluateForm(1, 1, further.arrays, ""), kOldMarker + 1);
    // As the whole function's value it is drawn and printed, not dropped.
    ExpectValue(model::EvaluateForm(1, 1, Slot().C(0, kOldMarker - 1).C(1, 1).arrays, ""),
                kOldMarker);
}

TEST(StandardSetTest, GivesTheKnownValues) {
    model::FunctionSet set;
    model::SetStandardValues(set);
    // F is 1 - x/2 - x^2/4 and G is (x + 2)(3x + 4)(5x), so F(2) = 1 - 1 - 1, G(-2) is 0 from its
    // first factor, and H(1) = F + G = 0.25 + 105.
    ExpectValue(model::EvaluateFunction(2, set, model::Function::F), -1);
    ExpectValue(model::EvaluateFunction(-2, set, model::Function::G), 0);
    ExpectValue(model::EvaluateH(1, set), 105.25);
    // F has no value at 0 although its written formula would give 1, and H, which adds F, has none
    // either; G keeps its value.
    EXPECT_TRUE(model::IsUndefined(model::EvaluateFunction(0, set, model::Function::F)));
    EXPECT_TRUE(model::IsUndefined(model::EvaluateH(0, set)));
    ExpectValue(model::EvaluateFunction(0, set, model::Function::G), 0);
}

TEST(StandardSetTest, FollowsItsFormulasAwayFromZero) {
    model::FunctionSet set;
    model::SetStandardValues(set);
    for (double x : {-9.999, -3.0, -0.5, 0.001, 0.5, 1.0, 7.3, 9.999}) {
        SCOPED_TRACE(x);
        const double f = 1 - 0.5 * x - 0.25 * x * x;
        const double g = (x + 2) * (3 * x + 4) * (5 * x);
        ExpectValue(model::EvaluateFunction(x, set, model::Function::F), f);
        ExpectValue(model::EvaluateFunction(x, set, model::Function::G), g);
        // Wider than for F and G, as parts of opposite sign can raise the relative error of their
        // sum: at x = -0.5 they are about 1.19 and -9.38.
        ExpectValue(model::EvaluateH(x, set), f + g, 1e-9);
    }
}

TEST(EvaluateFunctionTest, ReadsTheChosenSlotAndTheFunctionsOwnTrigName) {
    model::FunctionSet set;
    model::SetStandardValues(set);
    set.fForm = model::TrigForm;
    set.gForm = model::TrigForm;
    model::AssignText(set.gTrigName, "cos");
    // F's slot now says cos, yet the expected 0.5 is sin(pi / 6), where a cosine would give about
    // 0.87: evaluation goes by fTrigName and not by the name kept in the slot.
    model::AssignText(model::SlotOf(set.fDef, model::TrigForm).slotTrigName, "cos");
    ExpectValue(model::EvaluateFunction(kPi / 6, set, model::Function::F), 0.5, 1e-9);
    ExpectValue(model::EvaluateFunction(0, set, model::Function::G), 1);

    set.fForm = model::PolynomialForm;  // the polynomial's constants are still there
    ExpectValue(model::EvaluateFunction(2, set, model::Function::F), -1);

    model::AssignText(set.gTrigName, "cosine");
    EXPECT_TRUE(model::IsUndefined(model::EvaluateFunction(0, set, model::Function::G)));
    // The neighbours of the valid codes 1 to 5, a negative code and the largest the field can
    // hold.
    for (std::int16_t code : {0, 6, -1, 32767}) {
        set.fForm = code;
        EXPECT_TRUE(model::IsUndefined(model::EvaluateFunction(2, set, model::Function::F)))
            << code;
    }
}

// {c0 + c1 x^(num/den)}: the rest of slot 1 stays 0 with exponents 1.
struct Polynomial {
    double c0, c1, num, den;
};

// Starts from the standard set and gives F and G these constants in slot 1. fForm is left alone,
// so this needs the standard F to be a polynomial; the standard G is a product and has to be
// changed.
model::FunctionSet SetOf(Polynomial f, Polynomial g, int h) {
    model::FunctionSet set;
    model::SetStandardValues(set);
    set.gForm = model::PolynomialForm;
    set.hCombination = static_cast<std::int16_t>(h);
    for (const model::Function which : {model::Function::F, model::Function::G}) {
        const Polynomial& p = which == model::Function::F ? f : g;
        model::FormSlot& slot = model::SlotOf(model::DefinitionOf(set, which), 1);
        // Clears the standard constants, and gives the zero terms exponent 1 so that their powers
        // exist at negative x too.
        slot.coef.fill(model::ToReal48(0));
        slot.expNum.fill(model::ToReal48(1));
        slot.expDen.fill(model::ToReal48(1));
        slot.coef[0] = model::ToReal48(p.c0);
        slot.coef[1] = model::ToReal48(p.c1);
        slot.expNum[1] = model::ToReal48(p.num);
        slot.expDen[1] = model::ToReal48(p.den);
    }
    return set;
}

TEST(EvaluateHTest, CombinesFAndGByItsCode) {
    // At x = 3 this gives 4 and squareLess4 gives 5, the parts of the first eight rows: F(G) = 5 +
    // 1 = 6 and G(F) = 16 - 4 = 12.
    const Polynomial xPlus1{1, 1, 1, 1};
    const Polynomial squareLess4{-4, 1, 2, 1};
    const Polynomial x{0, 1, 1, 1};
    const Polynomial square{0, 1, 2, 1};
    // Has no value below 0, so the answer 1 for F(G) with square at x = -1 shows that only the
    // inner function sees x.
    const Polynomial root{0, 1, 1, 2};
    // In range alone, but doubled it is 1.8e38, past the largest six-byte real near 1.7e38.
    const Polynomial big{9e37, 0, 1, 1};
    const Polynomial tiny{1e-30, 0, 1, 1};
    // A zero divisor gives no value, but a zero numerator gives 0: at x = -1, F / G is 0 / -3 = 0
    // while G / F is -3 / 0.
    const struct {
        const char* name;
        Polynomial f, g;
        int h;
        double x;
        model::Value expected;
    } cases[] = {
        {"F + G", xPlus1, squareLess4, 1, 3, 9},
        {"F - G", xPlus1, squareLess4, 2, 3, -1},
        {"G - F", xPlus1, squareLess4, 3, 3, 1},
        {"F * G", xPlus1, squareLess4, 4, 3, 20},
        {"F / G", xPlus1, squareLess4, 5, 3, 0.8},
        {"G / F", xPlus1, squareLess4, 6, 3, 1.25},
        {"F(G)", xPlus1, squareLess4, 7, 3, 6},
        {"G(F)", xPlus1, squareLess4, 8, 3, 12},
        {"F / G where G is 0", xPlus1, squareLess4, 5, 2, kU},
        {"G / F where G is 0", xPlus1, squareLess4, 6, 2, 0},
        {"G / F where F is 0", xPlus1, squareLess4, 6, -1, kU},
        {"F / G where F is 0", xPlus1, squareLess4, 5, -1, 0},
        {"F + G where only F is undefined", root, square, 1, -1, kU},
        {"F * G where only F is undefined", root, square, 4, -1, kU},
        {"F + G where only G is undefined", square, root, 1, -1, kU},
        {"F(G): F is never taken at x", root, square, 7, -1, 1},
        {"F(G) where G is undefined", x, root, 7, -1, kU},
        {"G(F) where the outer G is undefined", x, root, 8, -1, kU},
        {"G(F)", x, root, 8, 4, 2},
        {"G(F): G is never taken at x", square, root, 8, -1, 1},
        {"sum beyond the range", big, big, 1, 1, kU},
        {"difference of large values", big, big, 2, 1, 0},
        {"product beyond the range", big, big, 4, 1, kU},
        {"quotient of large values", big, big, 5, 1, 1},
        {"quotient beyond the range", big, tiny, 5, 1, kU},
        {"code 0", xPlus1, squareLess4, 0, 3, kU},
        {"code 9", xPlus1, squareLess4, 9, 3, kU},
        {"code -1", xPlus1, squareLess4, -1, 3, kU},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectValue(model::EvaluateH(c.x, SetOf(c.f, c.g, c.h)), c.expected, 1e-9);
    }
}

TEST(BuildingBlockTest, PassTheirParts) {
    // Here c1 = 3, c2 = -5, p1 = 2 and p2 = p3 = 1/2; the index arguments name constants first,
    // then exponents. BinomialPower at 3 is (3 * 9 - 5)^(1/2) = sqrt(22), and at 1 it would be the
    // root of -2, so it has no value.
    const Slot slot = Slot().C(1, 3).C(2, -5).P(1, 2).P(2, 1, 2).P(3, 1, 2);
    const struct {
        const char* name;
        model::Value value;
        model::Value expected;
        // clang-format off
    } cases[] = {
        {"PowerTerm c1 x^p1", model::PowerTerm(4, slot.arrays, 1, 1), 48},
        {"PowerTerm undefined power", model::PowerTerm(-4, slot.arrays, 1, 2), kU},
        {"PowerTerm rounded to a six-byte real", model::PowerTerm(7, Slot().C(1, 0.1).arrays, 1, 1),
         0.7},
        {"PowerTerm below the smallest six-byte real", model::PowerTerm(1e-19, Slot().C(1, 1e-20).arrays, 1, 1),
         0},
        {"ShiftedPowerTerm c1 x^p1 + c2", model::ShiftedPowerTerm(4, slot.arrays, 1, 2, 1), 43},
        {"ShiftedPowerTerm undefined power", model::ShiftedPowerTerm(-4, slot.arrays, 1, 2, 2), kU},
        {"BinomialPower (c1 x^p1 + c2)^p3", model::BinomialPower(3, slot.arrays, 1, 2, 1, 3), std::sqrt(22.0)},
        {"BinomialPower of a negative binomial", model::BinomialPower(1, slot.arrays, 1, 2, 1, 3), kU},
        {"LogBase", model::LogBase(8, 2), 3},
        {"LogBase of 0", model::LogBase(0, 2), kU},
        {"LogBase to base 1", model::LogBase(8, 1), kU},
        {"LogBase to a negative base", model::LogBase(8, -2), kU},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectValue(c.value, c.expected);
    }
    // Loads the exponential slot although the standard G is a product: the form passed in chooses
    // the slot, not gForm.
    const model::SlotArrays loaded = [] {
        model::FunctionSet set;
        model::SetStandardValues(set);
        return model::LoadSlotArrays(set, model::Function::G, model::ExponentialForm);
    }();
    EXPECT_EQ(loaded.coef[0], kE);
    EXPECT_EQ(loaded.coef[2], 1);
    EXPECT_EQ(loaded.expNum[1], 1);
}

}  // namespace

namespace {

// Six-byte reals whose exact sums, products and quotients lie just beside a
// midpoint between two six-byte reals, where the double result lies on it.
constexpr double kJustUnderHalfUnit = 0x1.fffffffffep-41;  // 2^-40 - 2^-80
// The next six-byte real above 1, as the format keeps 39 bits after the leading one.
constexpr double kOnePlusUnit = 0x1.0000000002p0;          // 1 + 2^-39
// The next six-byte real below 1. Its exact product with kOnePlusUnit is 1 + 2^-40 - 2^-79, which
// a double rounds to the midpoint 1 + 2^-40. A second rounding would go up to 1 + 2^-39, while
// rounding the exact product once gives 1.
constexpr double kOneLessHalfUnit =
    0x1.fffffffffep-1;  // 1 - 2^-40, times the above just under 1 + 2^-40

TEST(RoundedOnceTest, EachStepRoundsItsExactResult) {
    // In the row F - G, 2 - (2^-40 + 2^-79) lies just below the midpoint 2 - 2^-40 and goes down
    // to 2 - 2^-39; a double would hold only the midpoint, which goes up to 2.
    const struct {
        const char* name;
        Polynomial f, g;
        int h;
        double x, f0, h0;
        // clang-format off
    } combined[] = {
        {"F = 1 + x and H = F + x at 2^-40 - 2^-80", {1, 1, 1, 1}, {0, 1, 1, 1}, 1,
         kJustUnderHalfUnit, 1, 1},
        {"F - G under 2", {2, 0, 1, 1}, {0x1.0000000002p-40, 0, 1, 1}, 2, 1, 2, 0x1.fffffffffep0},
        {"G - F under 2", {0x1.0000000002p-40, 0, 1, 1}, {2, 0, 1, 1}, 3, 1, 0x1.0000000002p-40,
         0x1.fffffffffep0},
        {"F * G", {kOnePlusUnit, 0, 1, 1}, {kOneLessHalfUnit, 0, 1, 1}, 4, 1, kOnePlusUnit, 1},
        {"F / G", {0x1.fffff04a34p0, 0, 1, 1}, {0x1.0000080c52p0, 0, 1, 1}, 5, 1, 0x1.fffff04a34p0,
         0x1.ffffe03190p0},
        {"G / F", {0x1.0000080c52p0, 0, 1, 1}, {0x1.fffff04a34p0, 0, 1, 1}, 6, 1, 0x1.0000080c52p0,
         0x1.ffffe03190p0},
    };
    // clang-format on
    for (const auto& c : combined) {
        SCOPED_TRACE(c.name);
        const model::FunctionSet set = SetOf(c.f, c.g, c.h);
        ExpectValue(model::EvaluateFunction(c.x, set, model::Function::F), c.f0, 0);
        ExpectValue(model::EvaluateH(c.x, set), c.h0, 0);
    }

    // clang-format off
    const FormCase forms[] = {
        {"a term c1 x", 1, "", Slot().C(1, kOnePlusUnit), kOneLessHalfUnit, 1, 0},
        {"the first two factors of a product", 2, "",
         Slot().C(1, 0).C(2, kOnePlusUnit).C(3, 0).C(4, kOneLessHalfUnit).C(5, 0).C(6, 1), 0, 1, 0},
        {"their product times the third", 2, "",
         Slot().C(1, 0).C(2, 1).C(3, 0).C(4, kOnePlusUnit).C(5, 0).C(6, kOneLessHalfUnit), 0, 1, 0},
        {"c2 v, then + c1", 4, "",
         Based(kOnePlusUnit).C(3, 0).C(4, 1).C(2, kOneLessHalfUnit).C(1, kJustUnderHalfUnit), 1, 1, 0},
        {"the shift c4 inside a sine", 3, "sin", Unit().C(4, 1), kJustUnderHalfUnit, std::sin(1.0),
         0},
        // Halves still go away from zero.
        {"1 + 2^-40 exactly", 1, "", Slot().C(0, 1).C(1, 0x1p-40), 1, kOnePlusUnit, 0},
    };
    // clang-format on
    for (const auto& c : forms) {
        SCOPED_TRACE(c.name);
        // Rounding the expected value lets the sine row be compared exactly; the other rows
        // already hold six-byte reals. It is dereferenced, so no row here may expect a missing
        // value.
        ExpectValue(model::EvaluateForm(c.form, c.x, c.slot.arrays, c.trig),
                    model::NearestSixByte(*c.expected), c.tolerance);
    }
}

}  // namespace

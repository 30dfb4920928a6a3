// A prepared curve takes shortcuts (x^0..x^3 taken once per x, zero terms,
// powers of two that only scale, first powers of values already six-byte
// reals); each must give exactly the bits of the rules taken step by step:
// every power by the logarithms, every sum, product and quotient rounded
// once, over sets whose constants meet every shortcut and its limits.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "model/evaluation.hpp"

namespace {

using model::Function;
using model::Real48;
using model::ToDouble;
using model::ToReal48;

// No value is NaN here, as every step passes it on.
double Of(const model::Value& v) { return v ? *v : NAN; }
double Checked(double nearest) { return std::isfinite(nearest) ? nearest : NAN; }
double Rule(double x, double num, double den) {
    return Of(model::RealPowerByLogarithms(x, num, den));
}
double RoundedToSixBytes(double v) { return Checked(model::NearestSixByte(v)); }
double Sum(double a, double b) { return Checked(model::NearestSixByteSum(a, b)); }
double Product(double a, double b) { return Checked(model::NearestSixByteProduct(a, b)); }
double Quotient(double a, double b) {
    return b == 0 ? NAN : Checked(model::NearestSixByteQuotient(a, b));
}

// The slot's formulas, one rule after another.
struct Reference {
    const model::SlotArrays& a;
    std::string_view trig;

    double P(double base, std::size_t j) const { return Rule(base, a.expNum[j], a.expDen[j]); }
    double Shifted(double x, std::size_t i, std::size_t k, std::size_t j) const {
        return Sum(Product(a.coef[i], P(x, j)), a.coef[k]);
    }
    double Outer(double v, std::size_t p) const {
        return P(Sum(Product(a.coef[2], v), a.coef[1]), p);
    }

    double Value(int form, double x) const {
        switch (form) {
            case model::PolynomialForm: {
                double s = a.coef[0];
                for (std::size_t i = 1; i <= 5; ++i) s = Sum(s, Product(a.coef[i], P(x, i)));
                return P(s, 0);
            }
            case model::ProductForm: {
                const auto binomial = [&](std::size_t i) {
                    return P(Shifted(x, i, i + 1, i), i + 1);
                };
                return P(Product(Product(binomial(1), binomial(3)), binomial(5)), 7);
            }
            case model::TrigForm: {
                const double u = Shifted(x, 3, 4, 2);
                const double sine = RoundedToSixBytes(std::sin(u)),
                             cosine = RoundedToSixBytes(std::cos(u));
                const double base = trig == "sin"   ? sine
                                    : trig == "cos" ? cosine
                                    : trig == "tan" ? Quotient(sine, cosine)
                                                    : Quotient(cosine, sine);
                return Outer(P(base, 1), 3);
            }
            case model::ExponentialForm: return Outer(Rule(a.coef[0], Shifted(x, 3, 4, 1), 1), 2);
            default: {
                const double u = Shifted(x, 3, 4, 1), b = a.coef[0];
                const bool defined = u > 0 && b > 0 && b != 1 && std::fabs(b) < 0x1p127;
                return Outer(defined ? RoundedToSixBytes(std::log(u) / std::log(b)) : NAN, 2);
            }
        }
    }
};

double ReferenceH(double x, int h, const Reference& f, int fForm, const Reference& g, int gForm) {
    if (h == model::HFOfG) return f.Value(fForm, g.Value(gForm, x));
    if (h == model::HGOfF) return g.Value(gForm, f.Value(fForm, x));
    const double fx = f.Value(fForm, x), gx = g.Value(gForm, x);
    switch (h) {
        case model::HFPlusG: return Sum(fx, gx);
        case model::HFMinusG: return Sum(fx, -gx);
        case model::HGMinusF: return Sum(gx, -fx);
        case model::HFTimesG: return Product(fx, gx);
        case model::HFOverG: return Quotient(fx, gx);
        default: return Quotient(gx, fx);
    }
}

// Constants that meet the shortcuts: zeros, powers of two up to the ends of
// the range, small whole numbers, and any six-byte real.
Real48 Coefficient(std::mt19937_64& random) {
    switch (random() % 6) {
        case 0: return ToReal48(0);
        case 1: {
            const int k = random() % 4 == 0 ? static_cast<int>(random() % 255) - 128
                                            : static_cast<int>(random() % 9) - 4;
            return ToReal48(std::ldexp(random() % 2 ? 1.0 : -1.0, k));
        }
        case 2: return ToReal48(static_cast<double>(static_cast<int>(random() % 13) - 6));
        case 3: {
            Real48 r;
            for (auto& b : r.bytes) b = static_cast<std::uint8_t>(random());
            r.bytes[0] = static_cast<std::uint8_t>(0x7D + random() % 8);  // about 1/16 to 16
            return r;
        }
        default: {
            Real48 r;
            for (auto& b : r.bytes) b = static_cast<std::uint8_t>(random());
            return r;
        }
    }
}

// Mostly the exponents with shortcuts, sometimes others.
void Exponent(std::mt19937_64& random, Real48& num, Real48& den) {
    const double nums[] = {0, 1, 1, 2, 3, -1, 0.5, 4};
    const double dens[] = {1, 1, 1, 1, 2, 3, 0.5};
    num = ToReal48(nums[random() % 8]);
    den = ToReal48(dens[random() % 7]);
}

std::vector<double> Xs(std::mt19937_64& random) {
    std::vector<double> xs = {0.0,      -0.0,    1.0,
                              -1.0,     0x1p60,  -0x1.fffffffffffffp60,
                              0x1p61,   0x1p-60, 0x1.fffffffffffffp-61,
                              1e-38,    1.7e38,  1e300,
                              INFINITY, NAN};
    // A plot's steps over the standard range, and further out.
    for (int i = 0; i <= 24; ++i) xs.push_back(-9.999 + 19.998 * i / 24);
    std::uniform_real_distribution<double> wide(-1e6, 1e6);
    for (int i = 0; i < 4; ++i) xs.push_back(wide(random));
    for (int i = 0; i < 4; ++i) {
        Real48 r;
        for (auto& b : r.bytes) b = static_cast<std::uint8_t>(random());
        xs.push_back(ToDouble(r));
    }
    return xs;
}

void ExpectSame(double fast, double rule, const char* what, int form, double x) {
    ASSERT_EQ(std::isnan(fast), std::isnan(rule))
        << what << " form " << form << " x " << std::hexfloat << x;
    if (!std::isnan(rule)) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(rule))
            << what << " form " << form << " x " << std::hexfloat << x << " gives " << fast
            << " by the rules " << rule;
    }
}

TEST(PreparedCurveShortcut, EveryFormAndCombinationGivesTheRulesBitsStepByStep) {
    std::mt19937_64 random(25);
    const char* names[] = {"sin", "cos", "tan", "ctn"};
    int defined = 0, evaluated = 0;
    for (int n = 0; n < 1500; ++n) {
        model::FunctionSet set{};
        model::SetStandardValues(set);
        // One in eight is the standard set itself; the rest have random constants.
        if (n % 8 != 0) {
            set.fForm = static_cast<std::int16_t>(1 + random() % 5);
            set.gForm = static_cast<std::int16_t>(1 + random() % 5);
            set.hCombination = static_cast<std::int16_t>(1 + random() % 8);
            model::AssignText(set.fTrigName, names[random() % 4]);
            model::AssignText(set.gTrigName, names[random() % 4]);
            for (const Function which : {Function::F, Function::G}) {
                for (int k = 1; k <= 5; ++k) {
                    model::FormSlot& slot = model::SlotOf(model::DefinitionOf(set, which), k);
                    for (std::size_t i = 0; i < 10; ++i) {
                        slot.coef[i] = Coefficient(random);
                        Exponent(random, slot.expNum[i], slot.expDen[i]);
                    }
                }
            }
        }
        const model::SlotArrays fSlot = model::LoadSlotArrays(set, Function::F, set.fForm);
        const model::SlotArrays gSlot = model::LoadSlotArrays(set, Function::G, set.gForm);
        const std::string_view fTrig(set.fTrigName.chars.data(), set.fTrigName.length);
        const std::string_view gTrig(set.gTrigName.chars.data(), set.gTrigName.length);
        const Reference f{fSlot, fTrig}, g{gSlot, gTrig};
        const model::PreparedCurve curves[] = {model::PrepareCurve(set, Function::F),
                                               model::PrepareCurve(set, Function::G),
                                               model::PrepareCurve(set, Function::H)};
        for (const double x : Xs(random)) {
            const double rules[] = {f.Value(set.fForm, x), g.Value(set.gForm, x),
                                    ReferenceH(x, set.hCombination, f, set.fForm, g, set.gForm)};
            const char* curveNames[] = {"F", "G", "H"};
            for (int c = 0; c < 3; ++c) {
                const double fast = Of(model::EvaluateCurve(x, curves[c]));
                ASSERT_NO_FATAL_FAILURE(
                    ExpectSame(fast, rules[c], curveNames[c], c == 1 ? set.gForm : set.fForm, x))
                    << "set " << n << " combination " << set.hCombination;
                ++evaluated;
                defined += !std::isnan(rules[c]);
            }
            // The same slots given as arrays take the same shortcuts.
            ASSERT_NO_FATAL_FAILURE(ExpectSame(Of(model::EvaluateForm(set.fForm, x, fSlot, fTrig)),
                                               rules[0], "form", set.fForm, x));
        }
    }
    // The random sets must reach real values often, or the run proved little.
    EXPECT_GT(defined, evaluated / 8);
}

// Constants given as arrays need not be six-byte reals: a zero term still
// rounds such a first constant, as the step by step rules do.
TEST(PreparedCurveShortcut, AZeroTermRoundsAFirstConstantThatIsNoSixByteReal) {
    model::SlotArrays a;
    a.expNum.fill(1);
    a.expDen.fill(1);
    for (const double c0 : {0.1, -0.0, 1 + 0x1p-45, 0x1.fffffffffffffp126}) {
        a.coef[0] = c0;
        const Reference rules{a, ""};
        for (const double x : {2.0, -3.5, 0.0}) {
            ExpectSame(Of(model::EvaluateForm(model::PolynomialForm, x, a, "")),
                       rules.Value(model::PolynomialForm, x), "polynomial", 1, x);
        }
    }
}

}  // namespace

// RealPower's shortcuts must give exactly the bits of the rule itself,
// 10^(p log10 |x|) rounded to a six-byte real, for every x.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "model/evaluation.hpp"

namespace {

void ExpectSameBits(double x, double num, double den) {
    const model::Value fast = model::RealPower(x, num, den);
    const model::Value rule = model::RealPowerByLogarithms(x, num, den);
    ASSERT_EQ(fast.has_value(), rule.has_value()) << std::hexfloat << x;
    if (fast) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*fast), std::bit_cast<std::uint64_t>(*rule))
            << std::hexfloat << x << " gives " << *fast << " by the rule " << *rule;
    }
}

double WithBits(std::uint64_t sign, std::uint64_t exponent, std::uint64_t fraction) {
    return std::bit_cast<double>(sign << 63 | exponent << 52 | (fraction & ((1ULL << 52) - 1)));
}

// The margin around one half outside which the shortcut is taken, in units
// of the double's last bit, for a value of binary exponent e (|e| <= 60).
std::uint64_t MarginAt(int e) { return 8 * static_cast<std::uint64_t>(e < 0 ? -e : e) + 24; }

// The 13 bits below the six-byte precision this far from one half.
std::uint64_t FromHalf(std::mt19937_64& random, std::uint64_t fraction, std::uint64_t offset) {
    const std::uint64_t dropped = random() % 2 ? 0x1000 + offset : 0x1000 - offset;
    return (fraction & ~std::uint64_t{0x1FFF}) | dropped;
}

// The first power is where the shortcut is taken: any double, and above all
// those whose bits below the six-byte precision sit just outside the margin
// around one half, where an error of the logarithms would show first, and
// the exponents where the margin ends.
// The power 0 has a shortcut of its own, checked over the same x.
TEST(RealPowerShortcut, TheFirstPowerIsTheRulesValueBitForBit) {
    std::mt19937_64 random(1);
    for (int i = 0; i < 300000; ++i) {
        std::uint64_t exponent = 1023 - 130 + random() % 260;  // 2^-130 .. 2^130
        std::uint64_t fraction = random();
        if (i % 4 == 0) {
            fraction = FromHalf(random, fraction, 480 + random() % 100);  // around 512
        } else if (i % 4 == 1) {
            const int e = static_cast<int>(random() % 131) - 65;  // 2^-65 .. 2^65
            exponent = static_cast<std::uint64_t>(1023 + e);
            fraction = FromHalf(random, fraction, MarginAt(e) - 6 + random() % 12);
        }
        const double x = WithBits(random() % 2, exponent, fraction);
        ASSERT_NO_FATAL_FAILURE(ExpectSameBits(x, 1, 1));
        if (i % 16 == 0) {
            ASSERT_NO_FATAL_FAILURE(ExpectSameBits(x, 0, 1));
        }
    }
}

TEST(RealPowerShortcut, TheEdgesOfTheFirstPowerAreTheRules) {
    const double cases[] = {0.0, -0.0, 1.0, -1.0, 1E-30, 1E30, -1E30, 1E-37, 9E-38, 1E38, 1.7E38,
                            -1.7E38, 0x1p127, 0x1p-128, 1E-300, 1E300, INFINITY, -INFINITY, NAN,
                            999.999, 0x1.0000000001p0,
                            // where the shortcut's exponents end
                            0x1.0000000000fffp60, 0x1.fffffffffefffp60, 0x1.0000000000fffp61,
                            -0x1.0000000000fffp-60, 0x1.fffffffffefffp-61, 0x1.0000000001001p-61};
    for (const double x : cases) {
        ExpectSameBits(x, 1, 1);
        ExpectSameBits(x, 0, 1);
    }
    // Exponents that only look like 1 or 0 take the rule's way, and the
    // rule rounds numerator and denominator halves away from zero.
    for (const double x : {2.5, -2.5, 1E-20, 0.0}) {
        ExpectSameBits(x, 1, 0x1.0000000002p0);
        ExpectSameBits(x, 0x1.fffffffffep-1, 1);
        ExpectSameBits(x, 2, 2);
        ExpectSameBits(x, 0, 2);
        ExpectSameBits(x, -0.0, 1);
        ExpectSameBits(x, 0.4, 1);
        for (const double den : {0.5, -0.5, 1.5, 2.5, -2.5, 0.49999999999, 3.5, 2147483647.5}) {
            ExpectSameBits(x, 1, den);
            ExpectSameBits(x, 2, den);
        }
    }
}

// x^2 and x^3 come from x * x and x * x * x: any x, and above all those
// whose products sit just outside the margin around one half.
TEST(RealPowerShortcut, TheSecondAndThirdPowersAreTheRulesValuesBitForBit) {
    std::mt19937_64 random(2);
    auto nearMargin = [](double product) {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(product);
        const std::uint64_t dropped = bits & 0x1FFF;
        const std::uint64_t distance = dropped > 0x1000 ? dropped - 0x1000 : 0x1000 - dropped;
        const int e = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
        const std::uint64_t margin = MarginAt(e);
        return (distance >= 480 && distance < 580) ||
               (e >= -62 && e <= 62 && distance + 6 >= margin && distance < margin + 6);
    };
    for (const int p : {2, 3}) {
        int near = 0;
        for (int i = 0; i < 400000 && near < 40000; ++i) {
            const std::uint64_t exponent = 1023 - 60 + random() % 120;  // 2^-60 .. 2^60
            const double x = WithBits(random() % 2, exponent, random());
            const double product = p == 2 ? x * x : x * x * x;
            if (i % 8 != 0 && !nearMargin(product)) continue;
            near += nearMargin(product);
            ASSERT_NO_FATAL_FAILURE(ExpectSameBits(x, p, 1)) << "power " << p;
        }
        EXPECT_GT(near, 1000) << "power " << p;
    }
    for (const double x :
         {0.0, 1E-15, 1E15, 1E-10, 1E10, 1.2E19, -1.2E19, 1E-19, 1E200, double{NAN}}) {
        ExpectSameBits(x, 2, 1);
        ExpectSameBits(x, 3, 1);
    }
}

// The parities of a negative base's power come from numerator and
// denominator rounded halves away from zero (2.5 is 3, odd; -1.5 is -2).
TEST(RealPowerShortcut, NumeratorAndDenominatorRoundHalvesAwayFromZero) {
    const struct {
        double num, den;
        bool defined;
    } cases[] = {{1, 2.5, true},   {1, -2.5, true},       {1, 1.5, false}, {1, -1.5, false},
                 {1, 0.5, true},   {1, 0.4999999, false}, {2.5, 2, false}, {3.5, 2, true},
                 {-2.5, 2, false}, {1, 3.4999999, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(model::RealPower(-8, c.num, c.den).has_value(), c.defined)
            << c.num << "/" << c.den;
    }
}

}  // namespace

#include "model/real48.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace {

using model::Real48;
using model::ToDouble;
using model::ToReal48;
using Bytes6 = std::array<std::uint8_t, 6>;

struct ValueBytes {
    const char* name;
    double value;
    Bytes6 bytes;
};

// The standard values of the function set, plus the undefined marker and pi.
const ValueBytes kStandardBytes[] = {
    {"0", 0.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {"1", 1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {"2", 2.0, {0x82, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {"3", 3.0, {0x82, 0x00, 0x00, 0x00, 0x00, 0x40}},
    {"4", 4.0, {0x83, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {"5", 5.0, {0x83, 0x00, 0x00, 0x00, 0x00, 0x20}},
    {"-0.5", -0.5, {0x80, 0x00, 0x00, 0x00, 0x00, 0x80}},
    {"-0.25", -0.25, {0x7F, 0x00, 0x00, 0x00, 0x00, 0x80}},
    {"e", 2.7182818, {0x82, 0x13, 0x3A, 0x54, 0xF8, 0x2D}},
    {"-9.999", -9.999, {0x84, 0x8B, 0x6C, 0xE7, 0xFB, 0x9F}},
    {"9.999", 9.999, {0x84, 0x8B, 0x6C, 0xE7, 0xFB, 0x1F}},
    {"-6.923", -6.923, {0x83, 0xC6, 0x4B, 0x37, 0x89, 0xDD}},
    {"6.923", 6.923, {0x83, 0xC6, 0x4B, 0x37, 0x89, 0x5D}},
    {"999.999", 999.999, {0x8A, 0xB2, 0x9D, 0xEF, 0xFF, 0x79}},
    {"pi", 3.1415926536, {0x82, 0x24, 0xA2, 0xDA, 0x0F, 0x49}},
};

TEST(Real48Test, StandardValuesGiveTheirBytes) {
    for (const auto& c : kStandardBytes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToReal48(c.value).bytes, c.bytes);
    }
}

TEST(Real48Test, StandardBytesReadBackWithinOneUnitBelowTheDecimal) {
    for (const auto& c : kStandardBytes) {
        SCOPED_TRACE(c.name);
        const double read = ToDouble(Real48{c.bytes});
        EXPECT_LE(std::fabs(read), std::fabs(c.value));
        EXPECT_LE(std::fabs(c.value - read), std::fabs(c.value) * std::ldexp(1.0, -39));
    }
}

TEST(Real48Test, ReadingIsExact) {
    const double largest = (2.0 - std::ldexp(1.0, -39)) * std::ldexp(1.0, 126);
    const struct {
        const char* name;
        Bytes6 bytes;
        double value;
    } cases[] = {
        {"all fraction bits", {0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, 2.0 - std::ldexp(1.0, -39)},
        {"lowest fraction bit", {0x80, 0x01, 0x00, 0x00, 0x00, 0x00}, 0.5 + std::ldexp(1.0, -40)},
        {"top fraction bit", {0x81, 0x00, 0x00, 0x00, 0x00, 0x40}, 1.5},
        {"smallest", {0x01, 0x00, 0x00, 0x00, 0x00, 0x00}, std::ldexp(1.0, -128)},
        {"largest", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, largest},
        {"most negative", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, -largest},
        {"negative two", {0x82, 0x00, 0x00, 0x00, 0x00, 0x80}, -2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToDouble(Real48{c.bytes}), c.value);
    }
}

TEST(Real48Test, ExponentByteZeroIsZeroWhateverTheOtherBytes) {
    const Bytes6 cases[] = {
        {0x00, 0x00, 0x00, 0x25, 0x46, 0x49},
        {0x00, 0xC8, 0x00, 0x23, 0x53, 0x43},
        {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x80},
    };
    for (const auto& bytes : cases) {
        EXPECT_EQ(ToDouble(Real48{bytes}), 0.0);
    }
}

TEST(Real48Test, ConversionTruncatesTheFractionTowardZero) {
    const struct {
        const char* name;
        double value;
        Bytes6 bytes;
    } cases[] = {
        {"half a unit above 1", 1.0 + std::ldexp(1.0, -40), {0x81, 0, 0, 0, 0, 0}},
        {"just below 2", std::nextafter(2.0, 0.0), {0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"negative, 1.5 units", -(1.0 + 3 * std::ldexp(1.0, -40)), {0x81, 0x01, 0, 0, 0, 0x80}},
        {"just above -4", std::nextafter(-4.0, 0.0), {0x82, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToReal48(c.value).bytes, c.bytes);
    }
}

TEST(Real48Test, OutOfRangeSaturatesOrBecomesZero) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double smallest = std::ldexp(1.0, -128);
    const Bytes6 zero{};
    const Bytes6 largest{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    const Bytes6 mostNegative{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const struct {
        const char* name;
        double value;
        Bytes6 bytes;
    } cases[] = {
        {"2^127", std::ldexp(1.0, 127), largest},
        {"just below 2^127", std::nextafter(std::ldexp(1.0, 127), 0.0), largest},
        {"-2^127", -std::ldexp(1.0, 127), mostNegative},
        {"1e300", 1e300, largest},
        {"largest double", std::numeric_limits<double>::max(), largest},
        {"infinity", inf, largest},
        {"minus infinity", -inf, mostNegative},
        {"2^-128", smallest, {0x01, 0, 0, 0, 0, 0}},
        {"-2^-128", -smallest, {0x01, 0, 0, 0, 0, 0x80}},
        {"just below 2^-128", std::nextafter(smallest, 0.0), zero},
        {"-1e-39", -1e-39, zero},
        {"denormal", std::numeric_limits<double>::denorm_min(), zero},
        {"minus zero", -0.0, zero},
        {"NaN", nan, zero},
        {"negative NaN", -nan, zero},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToReal48(c.value).bytes, c.bytes);
    }
}

TEST(Real48Test, EveryNonZeroRealSurvivesAConversionToDoubleAndBack) {
    std::mt19937 random(48);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 20000; ++i) {
        Real48 r;
        for (auto& b : r.bytes) b = static_cast<std::uint8_t>(byte(random));
        if (r.bytes[0] == 0) r.bytes[0] = 1;
        ASSERT_EQ(ToReal48(ToDouble(r)), r) << "exponent " << int{r.bytes[0]};
    }
}

TEST(Real48Test, NearestSixByteRoundsHalvesAwayFromZeroAndKeepsTheRange) {
    const struct {
        double value, nearest;
        // clang-format off
    } cases[] = {
        {3.0, 3.0},
        {0x1.0000000001p0, 0x1.0000000002p0},             // half of the last bit: up
        {-0x1.0000000001p0, -0x1.0000000002p0},           // and away from zero below
        {0x1.0000000000fffp0, 1.0},                       // just under half: down
        {0x1.fffffffffffffp0, 2.0},                       // the carry reaches the exponent
        {0x1.fffffffffep126, 0x1.fffffffffep126},         // the largest six-byte real
        {0x1.ffffffffffp126, INFINITY},                   // rounds to 2^127: beyond
        {-0x1.ffffffffffp126, -INFINITY},
        {0x1.fffffffffffp-129, 0x1p-128},                 // rounds up to the smallest
        {0x1p-129, 0.0},                                  // below it: zero
        {-0x1p-129, 0.0},
        {-0.0, 0.0},
        {0x1p-1074, 0.0},
        {INFINITY, INFINITY},
    };
    // clang-format on
    for (const auto& c : cases) {
        const double nearest = model::NearestSixByte(c.value);
        EXPECT_EQ(nearest, c.nearest) << std::hexfloat << c.value;
        EXPECT_FALSE(std::signbit(nearest) && nearest == 0) << std::hexfloat << c.value;
    }
    EXPECT_TRUE(std::isnan(model::NearestSixByte(NAN)));
}

// The rounding by the bits agrees with rounding the significand as a number.
TEST(Real48Test, NearestSixByteMatchesRoundingTheSignificand) {
    auto reference = [](double value) {
        int exponent = 0;
        const double mantissa = std::frexp(std::fabs(value), &exponent);
        const double magnitude = std::ldexp(std::round(std::ldexp(mantissa, 40)), exponent - 40);
        if (magnitude >= 0x1p127) return std::copysign(INFINITY, value);
        if (magnitude < 0x1p-128) return 0.0;
        return std::copysign(magnitude, value);
    };
    std::mt19937_64 random(40);
    for (int i = 0; i < 200000; ++i) {
        // Any sign and fraction, exponents over the whole six-byte range and past it.
        std::uint64_t bits = random() & ~(std::uint64_t{0x7FF} << 52);
        bits |= std::uint64_t{1023 - 140 + random() % 280} << 52;
        // Every eighth has the dropped bits at or next to one half.
        if (i % 8 == 0) bits = (bits & ~std::uint64_t{0x1FFF}) | (0x1000 + random() % 3 - 1);
        const double value = std::bit_cast<double>(bits);
        ASSERT_EQ(model::NearestSixByte(value), reference(value)) << std::hexfloat << value;
    }
}

}  // namespace

// Sums, products and quotients of six-byte reals rounded once, checked
// against exact integer arithmetic on the 40-bit significands.
namespace exact {

using Wide = __int128;

// v = significand * 2^exponent, the significand 40 bits with its sign.
struct Split {
    std::int64_t significand;
    int exponent;
};

Split SplitOf(double v) {
    int e = 0;
    const double f = std::frexp(v, &e);
    return {static_cast<std::int64_t>(std::ldexp(f, 40)), e - 40};
}

int BitLength(unsigned __int128 n) {
    int length = 0;
    while (n != 0) {
        n >>= 1;
        ++length;
    }
    return length;
}

// The nearest 40-bit value to (n + f) * 2^e for some 0 <= f < 1 (f is lost,
// which is safe when n has more than 40 bits: with halves going up, f can
// never lift the dropped bits to one half).
double Round(Wide n, int e) {
    const bool negative = n < 0;
    unsigned __int128 magnitude = static_cast<unsigned __int128>(negative ? -n : n);
    const int shift = BitLength(magnitude) - 40;
    if (shift > 0) {
        const unsigned __int128 dropped = magnitude &
                                          ((static_cast<unsigned __int128>(1) << shift) - 1);
        magnitude >>= shift;
        if (dropped >= static_cast<unsigned __int128>(1) << (shift - 1)) ++magnitude;
        e += shift;
    }
    double value = std::ldexp(static_cast<double>(magnitude), e);
    // The six-byte range: below the smallest is 0, from 2^127 up none.
    if (value < 0x1p-128) value = 0;
    if (value >= 0x1p127) value = INFINITY;
    return negative ? -value : value;
}

// Exponents at most 80 apart: the aligned sum fits 128 bits.
double Sum(double a, double b) {
    if (a == 0 || b == 0) return a + b;
    Split x = SplitOf(a), y = SplitOf(b);
    if (x.exponent < y.exponent) std::swap(x, y);
    const Wide aligned = (Wide{x.significand} << (x.exponent - y.exponent)) + y.significand;
    return aligned == 0 ? 0.0 : Round(aligned, y.exponent);
}

double Product(double a, double b) {
    const Split x = SplitOf(a), y = SplitOf(b);
    return Round(Wide{x.significand} * y.significand, x.exponent + y.exponent);
}

double Quotient(double a, double b) {
    const Split x = SplitOf(a), y = SplitOf(b);
    // 50 more bits: the integer quotient has at least 49, more than 40.
    return Round((Wide{x.significand} << 50) / y.significand, x.exponent - y.exponent - 50);
}

}  // namespace exact

enum class Op { Sum, Product, Quotient };

double RoundedOnce(Op op, double a, double b) {
    switch (op) {
        case Op::Sum: return model::NearestSixByteSum(a, b);
        case Op::Product: return model::NearestSixByteProduct(a, b);
        default: return model::NearestSixByteQuotient(a, b);
    }
}

double ExactlyRounded(Op op, double a, double b) {
    switch (op) {
        case Op::Sum: return exact::Sum(a, b);
        case Op::Product: return exact::Product(a, b);
        default: return exact::Quotient(a, b);
    }
}

// "a + b" in hexadecimal, for a failure's message.
std::string Written(Op op, double a, double b) {
    std::ostringstream out;
    out << std::hexfloat << a << (op == Op::Sum ? " + " : op == Op::Product ? " * " : " / ") << b;
    return out.str();
}

double RoundedTwice(Op op, double a, double b) {
    switch (op) {
        case Op::Sum: return model::NearestSixByte(a + b);
        case Op::Product: return model::NearestSixByte(a * b);
        default: return model::NearestSixByte(a / b);
    }
}

TEST(SixByteArithmeticTest, RoundsTheExactResultOnceAtMidpoints) {
    const struct {
        const char* name;
        Op op;
        double a, b, nearest;
        // clang-format off
        bool doubleLandsOnAMidpoint;  // where rounding the double again goes wrong
    } cases[] = {
        {"1 + (2^-40 - 2^-80): just under the midpoint", Op::Sum, 1, 0x1.fffffffffep-41, 1, true},
        {"the same below zero", Op::Sum, -1, -0x1.fffffffffep-41, -1, true},
        {"1 + (2^-40 + 2^-79): just over it", Op::Sum, 1, 0x1.0000000002p-40, 0x1.0000000002p0, false},
        {"1 + 2^-40: on it, away from zero", Op::Sum, 1, 0x1p-40, 0x1.0000000002p0, false},
        {"-1 - 2^-40: on it, away from zero", Op::Sum, -1, -0x1p-40, -0x1.0000000002p0, false},
        {"2 - (2^-40 + 2^-79): under 2, the finer binade", Op::Sum, 2, -0x1.0000000002p-40,
         0x1.fffffffffep0, true},
        {"2 - (2^-40 - 2^-80): rounds up to 2", Op::Sum, 2, -0x1.fffffffffep-41, 2, false},
        {"far apart, 2^100 + 2^60 (1 - 2^-40)", Op::Sum, 0x1p100, 0x1.fffffffffep59, 0x1p100, true},
        {"just under the midpoint below 2^127: the largest, not beyond", Op::Sum,
         0x1.fffffffffep126, 0x1.fffffffffep85, 0x1.fffffffffep126, true},
        {"(1 + 2^-39)(1 - 2^-40)", Op::Product, 0x1.0000000002p0, 0x1.fffffffffep-1, 1, true},
        {"the same negative", Op::Product, -0x1.0000000002p0, 0x1.fffffffffep-1, -1, true},
        {"both negative", Op::Product, -0x1.0000000002p0, -0x1.fffffffffep-1, 1, true},
        {"a product above 1", Op::Product, 0x1.ffffffff82p-1, 0x1.00000014c0p0, 0x1.0000001480p0,
         true},
        {"a product under 2^-128 by less than half a unit below: zero", Op::Product,
         0x1.ffffe95f60p-65, 0x1.00000b5050p-64, 0, true},
        {"(1 + 2^-39)^2, no midpoint", Op::Product, 0x1.0000000002p0, 0x1.0000000002p0,
         0x1.0000000004p0, false},
        {"a quotient above 1, under the midpoint", Op::Quotient, 0x1.fffff04a34p0, 0x1.0000080c52p0,
         0x1.ffffe03190p0, true},
        {"a quotient under 1, under the midpoint", Op::Quotient, 0x1.0000132c0cp0, 0x1.ffffedde4cp0,
         0x1.00001c3ce6p-1, true},
        {"a quotient under 1, over the midpoint", Op::Quotient, 0x1.0000028eb8p0, 0x1.00000caa46p0,
         0x1.ffffebc8e6p-1, false},
        {"a quotient above 1, over the midpoint", Op::Quotient, 0x1.fffff81350p0, 0x1.fffff812a2p0,
         0x1.0000000058p0, false},
        {"the same with a negative divisor", Op::Quotient, 0x1.fffff04a34p0, -0x1.0000080c52p0,
         -0x1.ffffe03190p0, true},
        {"and a negative dividend", Op::Quotient, -0x1.0000132c0cp0, 0x1.ffffedde4cp0,
         -0x1.00001c3ce6p-1, true},
        {"an exact quotient on no midpoint", Op::Quotient, 3, 0x1p-3, 24, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ToDouble(ToReal48(c.a)), c.a);
        ASSERT_EQ(ToDouble(ToReal48(c.b)), c.b);
        const double expected = ExactlyRounded(c.op, c.a, c.b);
        EXPECT_EQ(expected, c.nearest) << std::hexfloat << expected;
        EXPECT_EQ(RoundedOnce(c.op, c.a, c.b), expected) << std::hexfloat << expected;
        // The case is the one it claims to be: the double alone would go wrong.
        EXPECT_EQ(RoundedTwice(c.op, c.a, c.b) != expected, c.doubleLandsOnAMidpoint);
    }
}

TEST(SixByteArithmeticTest, AgreesWithExactArithmeticOnRandomOperands) {
    std::mt19937_64 random(22);
    // A six-byte real of any sign and fraction, 2^exponent in size.
    const auto any = [&random](int exponent) {
        const double significand = static_cast<double>((random() >> 24) | std::uint64_t{1} << 39);
        return std::ldexp(significand, exponent - 39) * (random() % 2 == 0 ? 1 : -1);
    };
    for (const Op op : {Op::Sum, Op::Product, Op::Quotient}) {
        SCOPED_TRACE(static_cast<int>(op));
        int mended = 0;  // cases where the double rounded again is one unit off
        for (int i = 0; i < 300000; ++i) {
            const int e = static_cast<int>(random() % 200) - 100;
            // Sums of values up to 80 binades apart, so that the exact sum
            // carries bits far below the double's.
            const int apart = static_cast<int>(random() % 81);
            const double a = any(e);
            const double b = any(op == Op::Sum ? e - apart
                                               : static_cast<int>(random() % 200) - 100);
            const double expected = ExactlyRounded(op, a, b);
            ASSERT_EQ(RoundedOnce(op, a, b), expected) << Written(op, a, b);
            if (RoundedTwice(op, a, b) != expected) ++mended;
        }
        // About one in 16000 lands on a midpoint; the run must have met them.
        EXPECT_GT(mended, 5);
    }
}

namespace {

// Operands of few significant bits, as small whole coefficients and the
// sums and products of a plot make them: their exact results land on
// midpoints often, exactly or not, which random 40-bit operands rarely do.
TEST(SixByteArithmeticTest, AgreesWithExactArithmeticWhereShortFractionsMeetMidpoints) {
    std::mt19937_64 random(23);
    // Half the operands short, half of any length.
    const auto shortReal = [&random](int exponent) {
        const int bits = random() % 2 ? 40 : 1 + static_cast<int>(random() % 16);
        const std::uint64_t significand = (random() >> (64 - bits)) | std::uint64_t{1}
                                                                          << (bits - 1);
        return std::ldexp(static_cast<double>(significand), exponent - bits + 1) *
               (random() % 2 == 0 ? 1 : -1);
    };
    for (const Op op : {Op::Sum, Op::Product, Op::Quotient}) {
        SCOPED_TRACE(static_cast<int>(op));
        int midpoints = 0;
        for (int i = 0; i < 300000; ++i) {
            const int e = static_cast<int>(random() % 240) - 120;
            const int apart = static_cast<int>(random() % 60);
            const double a = shortReal(e);
            const double b = shortReal(op == Op::Sum ? e - apart
                                                     : static_cast<int>(random() % 240) - 120);
            const double expected = ExactlyRounded(op, a, b);
            ASSERT_EQ(RoundedOnce(op, a, b), expected) << Written(op, a, b);
            const double plain = op == Op::Sum ? a + b : op == Op::Product ? a * b : a / b;
            midpoints += model::real48_bits::IsSixByteMidpoint(plain);
        }
        // Sums and products of short operands fall on midpoints often, most
        // of them exactly (ties); quotients rarely.
        if (op != Op::Quotient) {
            EXPECT_GT(midpoints, 3000);
        }
    }
}

// The exact rest of a product of six-byte reals without a fused
// multiply-add: the same as one, on any operands of the six-byte range.
TEST(SixByteArithmeticTest, ProductRestIsTheFusedMultiplyAddsRest) {
    std::mt19937_64 random(24);
    const auto any = [&random] {
        Real48 r;
        for (auto& b : r.bytes) b = static_cast<std::uint8_t>(random());
        if (random() % 4 == 0) r.bytes[1] = r.bytes[2] = r.bytes[3] = 0;  // short fractions
        return ToDouble(r);
    };
    for (int i = 0; i < 400000; ++i) {
        const double a = any(), b = any();
        const double product = a * b;
        ASSERT_EQ(
            std::bit_cast<std::uint64_t>(model::real48_bits::ProductRest(a, b, product) + 0.0),
            std::bit_cast<std::uint64_t>(std::fma(a, b, -product) + 0.0))
            << std::hexfloat << a << " * " << b;
    }
    for (const double edge : {0x1p-128, -0x1p-128, 0x1.fffffffffep126, 0x1.fffffffffep-128, 1.0}) {
        for (const double other : {0x1p-128, 0x1.fffffffffep126, -0x1.0000000002p0, 0.0}) {
            EXPECT_EQ(model::real48_bits::ProductRest(edge, other, edge * other) + 0.0,
                      std::fma(edge, other, -(edge * other)) + 0.0)
                << std::hexfloat << edge << " * " << other;
        }
    }
}

}  // namespace

#include "model/number_text.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace {

using model::ToDouble;
using model::ToReal48;

TEST(NumberToTextTest, ShowsTheStoredValueInAtMostTenCharacters) {
    const struct {
        double value;  // stored as the records store it
        const char* text;
    } cases[] = {
        {0, "0"},
        {3, "3"},
        {100, "100"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {0.12345, "0.123"},
        {0.05, "0.05"},
        {0.012345, "0.0123"},
        {2.7182818, "2.718"},
        {-0.5, "-0.5"},
        {123.4567, "123.457"},
        {0.0999, "0.0999"},
        {0.00004, "0"},
        {-0.00004, "-0"},
        {0.00005, "0"},  // stored just below the half
        {0x1p-14, "0.0001"},
        {123456.789, "123456.789"},
        {-123456.789, "-123456.78"},
        {98765432101234.0, "9876543210"},
        {-98765432101234.0, "-987654321"},
        {1000000, "1000000"},     // cut to "1000000.00", then trimmed
        {-100000.5, "-100000.5"},
        {9.9996, "10"},           // the carry runs through the point
        {99.9999, "100"},
        {0.09999, "0.1"},
        {10.5, "10.5"},
        {-6.923, "-6.923"},
        {9.999, "9.999"},
        {1.0625, "1.063"},        // an exact half goes away from zero
        {-1.0625, "-1.063"},
        {0.03125, "0.0313"},
        {2.0009765625, "2.001"},
        {1.7e38, "1699999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(model::NumberToText(ToReal48(c.value)), c.text);
    }
}

TEST(NumberToTextTest, ShowsAnyStoredBytesWithoutOverrunning) {
    model::Real48 r;
    for (int exponent = 0; exponent < 256; ++exponent) {
        for (std::uint8_t top : {0x00, 0x7F, 0x80, 0xFF}) {
            r.bytes = {static_cast<std::uint8_t>(exponent), 0xFF, 0xFF, 0xFF, 0xFF, top};
            const std::string text = model::NumberToText(r);
            ASSERT_FALSE(text.empty());
            ASSERT_LE(text.size(), 10u) << exponent;
            EXPECT_EQ(text.find_first_not_of("-0123456789."), std::string::npos) << text;
        }
    }
}

TEST(ParseNumberTest, AcceptsPlainDecimalsStrictlyInsideTenThousand) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"e", true, 2.7182818},
        {"9999.99", true, 9999.99},
        {"-9999.99", true, -9999.99},
        {"10000", false, 0},
        {"-10000", false, 0},
        {"10000.0", false, 0},
        {"+5", true, 5},
        {"007", true, 7},
        {"-0", true, 0},
        {"3.14159", true, 3.14159},
        {"-0.5", true, -0.5},
        {".5", false, 0},
        {"5.", false, 0},
        {"1.2.3", false, 0},
        {"--5", false, 0},
        {"+-5", false, 0},
        {"1e3", false, 0},
        {"", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"E", false, 0},
        {"ee", false, 0},
        {"1,5", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"0x10", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = model::ParseNumber(c.text);
        EXPECT_EQ(parsed.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(parsed.value, ToReal48(c.value));
        }
    }
}

TEST(ParseNumberTest, TheSymbolEIsTheStandardBase) {
    const std::array<std::uint8_t, 6> bytes = {0x82, 0x13, 0x3A, 0x54, 0xF8, 0x2D};
    EXPECT_EQ(model::ParseNumber("e").value.bytes, bytes);
}

TEST(ParseNumberTest, AnyNumberOfDigitsIsSafe) {
    EXPECT_FALSE(model::ParseNumber("1" + std::string(400, '0')).ok);
    const auto tiny = model::ParseNumber("0." + std::string(400, '0') + "1");
    EXPECT_TRUE(tiny.ok);
    EXPECT_EQ(ToDouble(tiny.value), 0);
    const auto padded = model::ParseNumber(std::string(300, '0') + "42");
    EXPECT_TRUE(padded.ok);
    EXPECT_EQ(ToDouble(padded.value), 42);
}

TEST(ParseFractionTest, ReadsTheOneDigitPatterns) {
    const struct {
        const char* text;
        bool ok;
        double numerator, denominator;
    } cases[] = {
        {"3/2", true, 3, 2},
        {"-3/2", true, -3, 2},
        {"3/-2", true, -3, 2},
        {"-3/-2", true, 3, 2},
        {"+3/+2", true, 3, 2},
        {"3/+2", true, 3, 2},
        {"6/4", true, 3, 2},
        {"0/-2", true, 0, 1},
        {"9", true, 9, 1},
        {"-9", true, -9, 1},
        {"+7", true, 7, 1},
        {"0", true, 0, 1},
        {"-0", true, 0, 1},
        {"8/4", true, 2, 1},
        {"9/9", true, 1, 1},
        {"+3-2", true, -3, 2},
        {"-3-2", true, 3, 2},
        {"-3+2", true, -3, 2},
        {"+3+2", true, 3, 2},
        {"3//2", true, 3, 2},
        {"-3/-25", true, 3, 2},
        {"-6/-4xyz", true, 3, 2},
        {"12/3", false, 0, 1},
        {"3/0", false, 0, 1},
        {"3/2x", false, 0, 1},
        {"+/32", false, 0, 1},
        {"-/32", false, 0, 1},
        {"-3/2.5", false, 0, 1},
        {"-3/20", false, 0, 1},
        {"3/-0", false, 0, 1},
        {"33", false, 0, 1},
        {"/2", false, 0, 1},
        {"3/", false, 0, 1},
        {"a", false, 0, 1},
        {"+", false, 0, 1},
        {"3-2", false, 0, 1},
        {"3/2/", false, 0, 1},
        {"", false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = model::ParseFraction(c.text);
        EXPECT_EQ(parsed.ok, c.ok);
        EXPECT_EQ(parsed.numerator, ToReal48(c.numerator));
        EXPECT_EQ(parsed.denominator, ToReal48(c.denominator));
    }
}

TEST(ReduceFractionTest, KnownPairs) {
    const struct {
        double num, den, reducedNum, reducedDen;
    } cases[] = {
        {8, 8, 1, 1}, {4, 8, 1, 2}, {9, 6, 3, 2}, {0, 8, 0, 1}, {6, 4, 3, 2},
        {8, 4, 2, 1}, {6, 6, 1, 1}, {0, 9, 0, 1}, {-6, 9, -2, 3}, {7, 7, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.num << "/" << c.den);
        auto num = ToReal48(c.num);
        auto den = ToReal48(c.den);
        model::ReduceFraction(num, den);
        EXPECT_EQ(ToDouble(num), c.reducedNum);
        EXPECT_EQ(ToDouble(den), c.reducedDen);
    }
}

TEST(ReduceFractionTest, GivesLowestTermsForEveryOneDigitPair) {
    for (int n = -9; n <= 9; ++n) {
        for (int d = 1; d <= 9; ++d) {
            SCOPED_TRACE(::testing::Message() << n << "/" << d);
            auto num = ToReal48(n);
            auto den = ToReal48(d);
            model::ReduceFraction(num, den);
            const int common = n == 0 ? d : std::gcd(n, d);
            EXPECT_EQ(ToDouble(num), n / common);
            EXPECT_EQ(ToDouble(den), d / common);
        }
    }
}

TEST(IsTrigNameTest, AcceptsExactlyTheFourNames) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"sin", true},   {"cos", true},  {"tan", true},   {"ctn", true},  {"Sin", false},
        {"sine", false}, {"sin ", false}, {" sin", false}, {"cot", false}, {"", false},
        {"SIN", false},  {"si", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(model::IsTrigName(c.text), c.ok);
    }
}

}  // namespace

/*
 * Checks how numbers are shown as text and read from it: the ten-character display, typed
 * decimals, one-digit fractions, their reduction and the names of the trigonometric functions.
 * Expected numbers mostly pass through ToReal48 first, so that both sides carry the same 48-bit
 * rounding. The decimal reader beneath is held to a stricter rule: it must match std::from_chars
 * to the last bit, on chosen edge cases, on exact ties between neighbouring doubles and on random
 * short input.
 */
#include "model/number_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using model::ToDouble;
using model::ToReal48;

// The value is rounded first, to three decimals, or to four below 0.1, and then cut to ten
// characters without more rounding. So -123456.789 loses its last digit and shows -123456.78, and
// a large whole number simply loses its low digits. Trailing zeros after the point go last.
TEST(NumberToTextTest, ShowsTheStoredValueInAtMostTenCharacters) {
    const struct {
        double value;  // stored as the records store it
        const char* text;
        // clang-format off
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
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The text comes from the stored 48-bit value, not from the double in the table. That is
        // why 1.7e38, stored slightly low and then cut, shows a row of nines.
        EXPECT_EQ(model::NumberToText(ToReal48(c.value)), c.text);
    }
}

TEST(NumberToTextTest, ShowsAnyStoredBytesWithoutOverrunning) {
    model::Real48 r;
    for (int exponent = 0; exponent < 256; ++exponent) {
        // These top bytes give the smallest and largest leading fraction bits under both signs.
        // With the 0xFF bytes below them, nearly every digit is in use and carries are likely.
        for (std::uint8_t top : {0x00, 0x7F, 0x80, 0xFF}) {
            r.bytes = {static_cast<std::uint8_t>(exponent), 0xFF, 0xFF, 0xFF, 0xFF, top};
            const std::string text = model::NumberToText(r);
            ASSERT_FALSE(text.empty());
            ASSERT_LE(text.size(), 10u) << exponent;
            EXPECT_EQ(text.find_first_not_of("-0123456789."), std::string::npos) << text;
        }
    }
}

// A number needs digits on both sides of its point, at most one sign, and no spaces or exponent.
// The limit itself is outside the range on both sides: 9999.99 passes, 10000 does not. A lone
// lower-case "e" is the one accepted text that is not made of digits.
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
        // The value counts only for accepted text; the zeros in the refused rows are just
        // placeholders.
        if (c.ok) {
            EXPECT_EQ(parsed.value, ToReal48(c.value));
        }
    }
}

TEST(ParseNumberTest, TheSymbolEIsTheStandardBase) {
    // Comparing raw bytes pins the whole stored constant. These are the same six bytes that the
    // standard set holds in term 0 of slots 4 and 5.
    const std::array<std::uint8_t, 6> bytes = {0x82, 0x13, 0x3A, 0x54, 0xF8, 0x2D};
    EXPECT_EQ(model::ParseNumber("e").value.bytes, bytes);
}

// The value decides, not the length of the text. A one with 400 zeros is beyond any double and
// must be refused, a fraction too small to store is accepted as 0, and 300 leading zeros before 42
// change nothing.
TEST(ParseNumberTest, AnyNumberOfDigitsIsSafe) {
    EXPECT_FALSE(model::ParseNumber("1" + std::string(400, '0')).ok);
    const auto tiny = model::ParseNumber("0." + std::string(400, '0') + "1");
    EXPECT_TRUE(tiny.ok);
    EXPECT_EQ(ToDouble(tiny.value), 0);
    const auto padded = model::ParseNumber(std::string(300, '0') + "42");
    EXPECT_TRUE(padded.ok);
    EXPECT_EQ(ToDouble(padded.value), 42);
}

// Signs may stand before either digit, and the result carries its sign in the numerator over a
// positive denominator, in lowest terms: "3/-2" gives -3 over 2. A sign can also take the place of
// the slash when the first digit has its own, as in "+3-2". Only the full five-character form
// ignores what follows, so "-6/-4xyz" passes and "3/2x" does not.
TEST(ParseFractionTest, ReadsTheOneDigitPatterns) {
    const struct {
        const char* text;
        bool ok;
        double numerator, denominator;
        // clang-format off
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
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = model::ParseFraction(c.text);
        EXPECT_EQ(parsed.ok, c.ok);
        // Both parts are checked for refused text too. It must yield 0 over 1, so a caller that
        // ignores ok still has a denominator other than zero.
        EXPECT_EQ(parsed.numerator, ToReal48(c.numerator));
        EXPECT_EQ(parsed.denominator, ToReal48(c.denominator));
    }
}

TEST(ReduceFractionTest, KnownPairs) {
    const struct {
        double num, den, reducedNum, reducedDen;
        // clang-format off
    } cases[] = {
        {8, 8, 1, 1}, {4, 8, 1, 2}, {9, 6, 3, 2}, {0, 8, 0, 1}, {6, 4, 3, 2},
        {8, 4, 2, 1}, {6, 6, 1, 1}, {0, 9, 0, 1}, {-6, 9, -2, 3}, {7, 7, 1, 1},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.num << "/" << c.den);
        // ReduceFraction changes its arguments in place, so each row works on its own two
        // variables.
        auto num = ToReal48(c.num);
        auto den = ToReal48(c.den);
        model::ReduceFraction(num, den);
        EXPECT_EQ(ToDouble(num), c.reducedNum);
        EXPECT_EQ(ToDouble(den), c.reducedDen);
    }
}

TEST(ReduceFractionTest, GivesLowestTermsForEveryOneDigitPair) {
    // All 171 pairs that one digit and a sign can form are tried. Denominators start at 1, which
    // matches ParseFraction's refusal of a zero below the line.
    for (int n = -9; n <= 9; ++n) {
        for (int d = 1; d <= 9; ++d) {
            SCOPED_TRACE(::testing::Message() << n << "/" << d);
            auto num = ToReal48(n);
            auto den = ToReal48(d);
            model::ReduceFraction(num, den);
            // std::gcd ignores the sign, so -6/9 has the common divisor 3 and becomes -2/3, with
            // the sign kept on top. For 0 the divisor is d itself, so 0/8 becomes 0/1.
            const int common = n == 0 ? d : std::gcd(n, d);
            EXPECT_EQ(ToDouble(num), n / common);
            EXPECT_EQ(ToDouble(den), d / common);
        }
    }
}

// The match is exact in case and length, with no trimming of spaces. The cotangent is spelled
// "ctn", so "cot" is refused.
TEST(IsTrigNameTest, AcceptsExactlyTheFourNames) {
    const struct {
        const char* text;
        bool ok;
        // clang-format off
    } cases[] = {
        {"sin", true},   {"cos", true},  {"tan", true},   {"ctn", true},  {"Sin", false},
        {"sine", false}, {"sin ", false}, {" sin", false}, {"cot", false}, {"", false},
        {"SIN", false},  {"si", false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(model::IsTrigName(c.text), c.ok);
    }
}

// The reading of decimals is our own, so that a C++ library without a
// floating-point from_chars reads them alike: here it must agree, bit for
// bit, with the native library's correctly rounded reading.
class DecimalValueTest : public ::testing::Test {
protected:
    // The ASSERT macros return from this helper alone, so a text that fails does not stop the
    // caller's loop.
    static void ExpectSameAsLibrary(const std::string& text) {
        // Exact expansions can run past a thousand characters, so the trace keeps just the first
        // and last 40.
        SCOPED_TRACE(text.size() > 80 ? text.substr(0, 40) + "..." + text.substr(text.size() - 40)
                                      : text);
        std::string_view unsigned_ = text;
        // std::from_chars takes a leading minus but no plus, while DecimalValue takes both. Only
        // the library's copy loses the sign.
        if (!unsigned_.empty() && unsigned_.front() == '+') unsigned_.remove_prefix(1);
        double expected = 0;
        const auto [end, error] = std::from_chars(unsigned_.data(),
                                                  unsigned_.data() + unsigned_.size(), expected);
        ASSERT_TRUE(error == std::errc{} || error == std::errc::result_out_of_range);
        // The library stops at the first character it can't use, so without this check a half-read
        // text would give a wrong expected value.
        ASSERT_EQ(end, unsigned_.data() + unsigned_.size());
        const std::optional<double> read = model::DecimalValue(text);
        // Where the library finds the number out of range, as for a one with 309 zeros, the reader
        // must return no value rather than infinity.
        if (error == std::errc::result_out_of_range) {
            EXPECT_FALSE(read.has_value()) << *read;
            return;
        }
        ASSERT_TRUE(read.has_value());
        // Comparing the bits also tells -0 from 0, which == would treat as equal.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(expected))
            << *read << " instead of " << expected;
    }

    // Every digit of a long double, which holds the exact middle of two
    // neighbouring doubles; trailing zeros go.
    static std::string ExactDigits(long double value) {
        // The largest values here have 309 digits before the point. With the point, 1100 decimals
        // and the end mark that makes 1411 characters, which fits. Half the smallest double,
        // 2^-1075, needs 1075 decimals, so it is written in full.
        std::vector<char> buffer(1500);
        std::snprintf(buffer.data(), buffer.size(), "%.1100Lf", value);
        // The format always prints a point, and the trimming of zeros stops there. A whole number
        // keeps its own zeros: "100.000" becomes "100." and then "100".
        std::string text(buffer.data());
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
        return text;
    }
};

TEST_F(DecimalValueTest, ReadsTheHardCasesAsTheLibraryDoes) {
    // Half a step above the largest double is where rounding starts to overflow, while a quarter
    // step still rounds back to it. Both are in the table.
    const double max = std::numeric_limits<double>::max();
    // Half of this value is a tie with zero, and 1.5 and 2.5 times it are ties between its
    // multiples. The L suffixes in the table keep the arithmetic in long double; in double, the
    // half would already be 0.
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double smallest = std::numeric_limits<double>::min();
    // clang-format off
    const std::vector<std::string> cases = {
        "0", "-0", "+0", "0.000", "-0.0", "1", "-1", "+7", "0.1", "0.2", "0.3", "2.7182818",
        "9999.99", "-9999.99", "9999.999999999999999999", "123456789012345678901234567890",
        "0.1000000000000000055511151231257827021181583404541015625",  // 0.1 exactly
        "0.1000000000000000055511151231257827021181583404541015624",
        "0.1000000000000000055511151231257827021181583404541015626",
        "9007199254740993",  // 2^53 + 1, a tie that goes to the even 2^53
        "9007199254740995",  // 2^53 + 3, a tie that goes up
        "9007199254740993.0000000000000000000000000000001",
        "1" + std::string(308, '0'), "1" + std::string(309, '0'), "1" + std::string(400, '0'),
        "0." + std::string(400, '0') + "1", "0." + std::string(322, '0') + "1",
        "0." + std::string(323, '0') + "1", "0." + std::string(323, '0') + "3",
        std::string(300, '0') + "42", "-" + std::string(50, '0') + "0.5",
        ExactDigits(max), ExactDigits(max + (max - std::nextafter(max, 0.0)) / 2.0L),
        ExactDigits(static_cast<long double>(max) + (max - std::nextafter(max, 0.0)) / 4.0L),
        ExactDigits(tiny), ExactDigits(tiny / 2.0L), ExactDigits(tiny * 0.5000001L),
        ExactDigits(tiny * 1.5L), ExactDigits(tiny * 2.5L), ExactDigits(smallest),
        ExactDigits(smallest - tiny / 2.0L),
    };
    // clang-format on
    for (const std::string& text : cases) ExpectSameAsLibrary(text);
}

TEST_F(DecimalValueTest, TiesAndTheirNeighboursRoundAsTheLibraryRounds) {
    std::mt19937_64 random(20261220);
    // The upper bound is the bit pattern of the largest finite double, so infinities and NaNs
    // can't come up. Drawing bits rather than values spreads the samples over all exponents
    // instead of crowding them near the top.
    std::uniform_int_distribution<std::uint64_t> bits(0, 0x7FEFFFFFFFFFFFFFull);
    for (int i = 0; i < 3000; ++i) {
        const double low = std::bit_cast<double>(bits(random));
        const double high = std::nextafter(low, std::numeric_limits<double>::infinity());
        // The cast comes before the sum because the middle needs one bit more than a double has.
        // Added as doubles, it would round to one of the two neighbours and the tie would be lost.
        const long double middle = (static_cast<long double>(low) + high) / 2;
        const std::string exact = ExactDigits(middle);
        ExpectSameAsLibrary(exact);
        // This and the next line move one long double step below and above the tie, where the
        // result must be low and high. The target 2 * middle only sets the upward direction.
        ExpectSameAsLibrary(ExactDigits(std::nextafter(middle, 0.0L)));
        ExpectSameAsLibrary(ExactDigits(std::nextafter(middle, 2 * middle)));
        // Extra digits put the text above the tie by less than a double can show, so the reader
        // must not stop looking at digits early. A whole number needs the point first: "0001"
        // alone would turn 12 into 120001.
        ExpectSameAsLibrary(exact + (exact.find('.') == std::string::npos ? ".0001" : "0001"));
        if (i % 3 == 0) ExpectSameAsLibrary("-" + exact);
    }
}

// Plain remainders of the generator's output are used instead of a distribution, so each standard
// library gets the same 50000 texts.
TEST_F(DecimalValueTest, ShortTypedNumbersReadAsTheLibraryReadsThem) {
    std::mt19937 random(7);
    const std::string alphabet = "0123456789";
    for (int i = 0; i < 50000; ++i) {
        std::string text = i % 4 == 0 ? "-" : i % 4 == 1 ? "+" : "";
        const int whole = 1 + static_cast<int>(random() % 12);
        const int decimals = static_cast<int>(random() % 14);
        for (int d = 0; d < whole; ++d) text += alphabet[random() % 10];
        // The point is added only if decimals follow, since "5." is not a number for this reader.
        if (decimals > 0) text += '.';
        for (int d = 0; d < decimals; ++d) text += alphabet[random() % 10];
        ExpectSameAsLibrary(text);
    }
}

// The symbol "e" has no value here although ParseNumber accepts it. The bound of ten thousand is
// also ParseNumber's alone: the cases above read numbers hundreds of digits long.
TEST_F(DecimalValueTest, OnlyPlainNumbersHaveAValue) {
    for (const char* text : {"", "+", "-", ".5", "5.", "1e3", "0x10", "inf", "nan", " 1", "1 ",
                             "1,5", "--1", "+-1", "e", "1.2.3"}) {
        EXPECT_FALSE(model::DecimalValue(text).has_value()) << text;
    }
}

}  // namespace

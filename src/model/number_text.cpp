#include "model/number_text.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace model {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNonZeroDigit(char c) { return c >= '1' && c <= '9'; }
bool IsSign(char c) { return c == '+' || c == '-'; }

// |value| with `decimals` decimals, the exact value rounded half away from
// zero. printf rounds ties to even, so the digits are taken exact and rounded
// here: a six-byte real has at most 167 binary fraction digits, and as many
// decimals spell it out exactly.
std::string FixedMagnitude(double value, int decimals) {
    char exact[256];
    std::snprintf(exact, sizeof exact, "%.170f", std::fabs(value));
    std::string text(exact);
    const std::size_t point = text.find('.');
    const std::size_t end = point + 1 + static_cast<std::size_t>(decimals);
    const bool roundUp = text[end] >= '5';
    text.resize(end);
    if (roundUp) {
        std::size_t i = text.size();
        while (i > 0) {
            --i;
            if (text[i] == '.') continue;
            if (text[i] != '9') {
                ++text[i];
                break;
            }
            text[i] = '0';
            if (i == 0) text.insert(text.begin(), '1');
        }
    }
    return text;
}

// A sign (optional) and one digit, as the fraction patterns leave them.
double SmallWhole(std::string_view text) {
    double value = text.back() - '0';
    return text.front() == '-' ? -value : value;
}

// Two characters of a fraction without the slash that one of them may be.
std::string_view WithoutSlash(std::string_view text) {
    if (!text.empty() && text.front() == '/') text.remove_prefix(1);
    if (!text.empty() && text.back() == '/') text.remove_suffix(1);
    return text;
}

// A whole number of any size: 32-bit words, lowest first, no zero word on top.
using BigWhole = std::vector<std::uint32_t>;

void MultiplyAdd(BigWhole& a, std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& word : a) {
        const std::uint64_t t = std::uint64_t{word} * factor + carry;
        word = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    if (carry != 0) a.push_back(static_cast<std::uint32_t>(carry));
}

int BitLength(const BigWhole& a) {
    if (a.empty()) return 0;
    return 32 * static_cast<int>(a.size() - 1) + std::bit_width(a.back());
}

void ShiftLeft(BigWhole& a, int bits) {
    if (a.empty() || bits <= 0) return;
    const int rest = bits % 32;
    if (rest != 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t& word : a) {
            const std::uint32_t next = word >> (32 - rest);
            word = (word << rest) | carry;
            carry = next;
        }
        if (carry != 0) a.push_back(carry);
    }
    a.insert(a.begin(), static_cast<std::size_t>(bits / 32), 0);
}

void HalveWhole(BigWhole& a) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        a[i] = (a[i] >> 1) | (i + 1 < a.size() ? a[i + 1] << 31 : 0);
    }
    if (!a.empty() && a.back() == 0) a.pop_back();
}

bool NotBelow(const BigWhole& a, const BigWhole& b) {
    if (a.size() != b.size()) return a.size() > b.size();
    for (std::size_t i = a.size(); i > 0; --i) {
        if (a[i - 1] != b[i - 1]) return a[i - 1] > b[i - 1];
    }
    return true;
}

// a -= b, for a not below b.
void Subtract(BigWhole& a, const BigWhole& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t t = std::int64_t{a[i]} - borrow - (i < b.size() ? std::int64_t{b[i]} : 0);
        borrow = t < 0 ? 1 : 0;
        if (t < 0) t += std::int64_t{1} << 32;
        a[i] = static_cast<std::uint32_t>(t);
    }
    while (!a.empty() && a.back() == 0) a.pop_back();
}

void MultiplyByPowerOfTen(BigWhole& a, int exponent) {
    for (; exponent >= 9; exponent -= 9) MultiplyAdd(a, 1000000000u, 0);
    for (; exponent > 0; --exponent) MultiplyAdd(a, 10u, 0);
}

// numerator / denominator (neither zero) as the nearest double, ties to even;
// subnormal results are rounded at their own last bit, and the answer may be
// 0 or infinite.
double NearestQuotient(BigWhole numerator, BigWhole denominator) {
    // Scale so that the quotient has 56 or 57 bits: three or more below the
    // last bit kept, plus whatever remains as a sticky bit.
    const int scale = 56 - (BitLength(numerator) - BitLength(denominator));
    if (scale > 0) ShiftLeft(numerator, scale);
    if (scale < 0) ShiftLeft(denominator, -scale);
    std::uint64_t quotient = 0;
    ShiftLeft(denominator, 56);
    for (int bit = 56; bit >= 0; --bit) {
        if (NotBelow(numerator, denominator)) {
            Subtract(numerator, denominator);
            quotient |= std::uint64_t{1} << bit;
        }
        HalveWhole(denominator);
    }
    const bool inexact = !numerator.empty();
    // The value is quotient * 2^-scale, in [2^top, 2^(top + 1)).
    const int top = static_cast<int>(std::bit_width(quotient)) - 1 - scale;
    const int lastBit = std::max(top - 52, -1074);
    const int dropped = lastBit + scale;
    if (dropped >= 64) return 0;
    std::uint64_t kept = quotient >> dropped;
    const std::uint64_t rest = quotient & ((std::uint64_t{1} << dropped) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    if (rest > half || (rest == half && (inexact || (kept & 1) != 0))) ++kept;
    return std::ldexp(static_cast<double>(kept), lastBit);
}

}  // namespace

bool IsPlainNumber(std::string_view text) {
    std::size_t pos = 0;
    if (pos < text.size() && IsSign(text[pos])) ++pos;
    const std::size_t digitsFrom = pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    if (pos == digitsFrom) return false;
    if (pos == text.size()) return true;
    if (text[pos] != '.') return false;
    const std::size_t decimalsFrom = ++pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return pos > decimalsFrom && pos == text.size();
}

std::string NumberToText(const Real48& value) {
    const double v = ToDouble(value);
    const int decimals = v == 0 ? 2 : std::fabs(v) < 0.1 ? 4 : 3;
    std::string text = FixedMagnitude(v, decimals);
    if (v < 0) text.insert(text.begin(), '-');
    if (text.size() > 10) {
        text.resize(10);
    }
    // Trailing zeros go, and a point left last; the zeros of a whole number stay.
    if (text.find('.') != std::string::npos) {
        char deleted = 0;
        do {
            deleted = text.back();
            if (deleted != '0' && deleted != '.') break;
            text.pop_back();
        } while (deleted == '0');
    }
    return text;
}

ParsedNumber ParseNumber(std::string_view text) {
    if (text == "e") {
        text = "2.7182818";
    }
    if (!IsPlainNumber(text)) {
        return {};
    }
    double value = 0;
    if (const std::optional<double> read = DecimalValue(text)) {
        value = *read;
    } else {
        // Beyond a double: far past the limit, unless no whole digit is 1 to 9
        // (a tiny value, which is stored as 0).
        const std::string_view whole = text.substr(0, text.find('.'));
        if (whole.find_first_not_of("+-0") != std::string_view::npos) {
            return {};
        }
    }
    if (std::fabs(value) >= 10000) {
        return {};
    }
    return {ToReal48(value), true};
}

ParsedFraction ParseFraction(std::string_view t) {
    const ParsedFraction refused{ToReal48(0.0), ToReal48(1.0), false};
    std::string_view numeratorText;
    std::string_view denominatorText = "1";
    switch (t.size()) {
        case 0: return refused;
        case 1:
            if (!IsDigit(t[0])) return refused;
            numeratorText = t;
            break;
        case 2:
            if (!IsSign(t[0]) || !IsDigit(t[1])) return refused;
            numeratorText = t;
            break;
        case 3:
            if (!IsDigit(t[0]) || t[1] != '/' || !IsNonZeroDigit(t[2])) return refused;
            numeratorText = t.substr(0, 1);
            denominatorText = t.substr(2, 1);
            break;
        case 4: {
            const bool signedDigit = IsSign(t[0]) && IsDigit(t[1]);
            const bool digitSlash = IsDigit(t[0]) && t[1] == '/';
            if (!(signedDigit || digitSlash) || !(IsSign(t[2]) || t[2] == '/') ||
                !IsNonZeroDigit(t[3])) {
                return refused;
            }
            numeratorText = WithoutSlash(t.substr(0, 2));
            denominatorText = WithoutSlash(t.substr(2, 2));
            break;
        }
        default:
            if (!IsSign(t[0]) || !IsDigit(t[1]) || t[2] != '/' || !IsSign(t[3]) ||
                !IsNonZeroDigit(t[4])) {
                return refused;
            }
            numeratorText = t.substr(0, 2);
            denominatorText = t.substr(3, 2);
            break;
    }
    double numerator = SmallWhole(numeratorText);
    double denominator = SmallWhole(denominatorText);
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    ParsedFraction parsed{ToReal48(numerator), ToReal48(denominator), true};
    ReduceFraction(parsed.numerator, parsed.denominator);
    return parsed;
}

void ReduceFraction(Real48& numerator, Real48& denominator) {
    double num = ToDouble(numerator);
    double den = ToDouble(denominator);
    bool reduced = false;
    // fmod of the rounded values: no integer conversion, so any stored value is safe.
    const auto divideCommon = [&](std::initializer_list<double> factors) {
        const double n = std::round(num);
        const double d = std::round(den);
        for (double f : factors) {
            if (std::fmod(n, f) == 0 && std::fmod(d, f) == 0) {
                num /= f;
                den /= f;
                reduced = true;
            }
        }
    };
    divideCommon({7, 5, 4, 3});
    divideCommon({2, 3});
    if (reduced) {
        numerator = ToReal48(num);
        denominator = ToReal48(den);
    }
}

std::optional<double> DecimalValue(std::string_view text) {
    if (!IsPlainNumber(text)) return std::nullopt;
    const bool negative = text.front() == '-';
    if (IsSign(text.front())) text.remove_prefix(1);

    // The value is the digits as one whole number over 10^decimals.
    const std::size_t point = text.find('.');
    const int decimals = point == std::string_view::npos
                             ? 0
                             : static_cast<int>(text.size() - point - 1);
    BigWhole digits;
    int significantDigits = 0;
    std::uint32_t chunk = 0;  // up to nine digits not yet in digits
    std::uint32_t chunkScale = 1;
    for (const char c : text) {
        if (c == '.' || (significantDigits == 0 && c == '0')) continue;
        ++significantDigits;
        chunk = chunk * 10 + static_cast<std::uint32_t>(c - '0');
        chunkScale *= 10;
        if (chunkScale == 1000000000u) {
            MultiplyAdd(digits, chunkScale, chunk);
            chunk = 0;
            chunkScale = 1;
        }
    }
    MultiplyAdd(digits, chunkScale, chunk);
    if (digits.empty()) return negative ? -0.0 : 0.0;

    // The value lies below 10^magnitude and at or above 10^(magnitude - 1):
    // far outside the doubles there is nothing to work out.
    const int magnitude = significantDigits - decimals;
    if (magnitude >= 310 || magnitude <= -324) return std::nullopt;
    BigWhole denominator{1};
    MultiplyByPowerOfTen(denominator, decimals);
    const double value = NearestQuotient(std::move(digits), std::move(denominator));
    if (value == 0 || std::isinf(value)) return std::nullopt;
    return negative ? -value : value;
}

bool IsTrigName(std::string_view text) {
    return text == "sin" || text == "cos" || text == "tan" || text == "ctn";
}

}  // namespace model

#include "model/number_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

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
    if (text.front() == '+') {
        text.remove_prefix(1);  // from_chars takes no plus sign
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Beyond a double: far past the limit, unless no whole digit is 1 to 9
        // (a tiny value, which is stored as 0).
        const std::string_view whole = text.substr(0, text.find('.'));
        if (whole.find_first_not_of("-0") != std::string_view::npos) {
            return {};
        }
        value = 0;
    } else if (error != std::errc{} || end != text.data() + text.size()) {
        return {};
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
        case 0:
            return refused;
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

bool IsTrigName(std::string_view text) {
    return text == "sin" || text == "cos" || text == "tan" || text == "ctn";
}

}  // namespace model

#pragma once
// The editor's conversions between values and texts: the display text of a
// value, and the typed constants, exponents and trigonometric names read back.
#include <optional>
#include <string>
#include <string_view>

#include "model/real48.hpp"

namespace model {

// At most 10 characters: fixed point with 3 decimals (4 below 0.1 in
// magnitude, 2 for zero), the exact stored value rounded half away from zero,
// cut to 10 characters, then trailing zeros and a bare point trimmed.
std::string NumberToText(const Real48& value);

struct ParsedNumber {
    Real48 value;  // meaningful only when ok
    bool ok = false;
};

// An optional sign, digits, optionally a point and digits; "e" stands for
// 2.7182818. Accepted only strictly between -10000 and 10000.
ParsedNumber ParseNumber(std::string_view text);

struct ParsedFraction {
    Real48 numerator;    // whole, -9..9
    Real48 denominator;  // whole, 1..9
    bool ok = false;     // when false: 0 and 1
};

// A one-digit fraction such as 3/2, -3/2, 3/-2 or 9, in lowest terms.
ParsedFraction ParseFraction(std::string_view text);

// Divides both parts by their common factors, for every pair of one-digit
// parts; a zero numerator ends as 0/1.
void ReduceFraction(Real48& numerator, Real48& denominator);

// Exactly "sin", "cos", "tan" or "ctn".
bool IsTrigName(std::string_view text);

// An optional sign, one or more digits, and optionally a point followed by
// one or more digits: nothing more.
bool IsPlainNumber(std::string_view text);

// A plain number (above) read as the nearest double, ties to the even one,
// with the sign kept on zero. No value for any other text, nor for a number
// beyond the doubles: too large, or so small (but not zero) that it would
// read as 0. Our own exact reading, so every build and C++ library gives
// the same bits.
std::optional<double> DecimalValue(std::string_view text);

}  // namespace model

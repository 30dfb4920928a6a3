#pragma once
// The six-byte real of the records and files: byte 0 the biased exponent
// (bias 129, 0 means zero), bytes 1..5 a 39-bit fraction little-endian with
// the sign in bit 7 of byte 5. Kept as raw bytes so that whatever a file
// holds is carried unchanged; arithmetic is done in double.
#include <array>
#include <cstdint>

namespace model {

struct Real48 {
    std::array<std::uint8_t, 6> bytes{};
    friend bool operator==(const Real48&, const Real48&) = default;
};

// Exact: every six-byte real is a double. An exponent byte of 0 is zero,
// whatever the other bytes hold.
double ToDouble(const Real48& value);

// Truncates the fraction toward zero (the standard values' bytes need it).
// Magnitudes below 2^-128, zero and NaN give six zero bytes; magnitudes at or
// above 2^127 (infinities included) give the largest finite magnitude.
Real48 ToReal48(double value);

// A product and a quotient of constants in six-byte arithmetic: each operand
// is first a six-byte real, and so is the result.
Real48 SixByteProduct(double a, double b);
Real48 SixByteQuotient(double a, double b);

}  // namespace model

/*
 * Narrows doubles to six-byte reals by cutting their bit patterns; products and quotients narrow
 * both operands, compute in double and narrow again, so truncation can act three times.
 */
#include "model/real48.hpp"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace model {

namespace {

using namespace real48_bits;

// The fraction must stay below 2^39, which leaves bit 7 of byte 5 clear for the sign.
Real48 Pack(int exponent, std::uint64_t fraction, bool negative) {
    Real48 r;
    r.bytes[0] = static_cast<std::uint8_t>(exponent);
    for (std::size_t i = 0; i < 5; ++i) {
        r.bytes[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
    }
    if (negative) {
        r.bytes[5] |= 0x80;
    }
    return r;
}

}  // namespace

Real48 ToReal48(double value) {
    if (std::isnan(value) || value == 0.0) {
        return Real48{};
    }
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    if (magnitude >= 0x1p127) {
        return Pack(255, kFractionMask, negative);
    }
    if (magnitude < 0x1p-128) {
        return Real48{};
    }
    // A normal double here: its top 39 fraction bits are the six-byte
    // fraction, the rest is truncated.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
    // The range checks keep this within 1..255: 2^-128 gives 895 - 1023 + 129 = 1, while 2^127
    // would give 256, which wraps to 0 in a byte.
    const int exponent = static_cast<int>(bits >> 52) - kDoubleBias + kBias;
    return Pack(exponent, (bits >> kDropped) & kFractionMask, negative);
}

Real48 SixByteProduct(double a, double b) {
    return ToReal48(ToDouble(ToReal48(a)) * ToDouble(ToReal48(b)));
}

Real48 SixByteQuotient(double a, double b) {
    const double divisor = ToDouble(ToReal48(b));
    // Tested after narrowing, so a nonzero b below 2^-128 in magnitude also gives 0.
    return divisor == 0 ? ToReal48(0) : ToReal48(ToDouble(ToReal48(a)) / divisor);
}

}  // namespace model

#pragma once
// The six-byte real of the records and files: byte 0 the biased exponent
// (bias 129, 0 means zero), bytes 1..5 a 39-bit fraction little-endian with
// the sign in bit 7 of byte 5. Kept as raw bytes so that whatever a file
// holds is carried unchanged; arithmetic is done in double.
//
// The conversions work on the bits of the double: they run for every value a
// plot reads, so they must cost a few instructions, not a libm call.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace model {

struct Real48 {
    std::array<std::uint8_t, 6> bytes{};
    friend bool operator==(const Real48&, const Real48&) = default;
};

namespace real48_bits {

inline constexpr int kBias = 129;
inline constexpr int kDoubleBias = 1023;
inline constexpr int kFractionBits = 39;
inline constexpr int kDropped = 52 - kFractionBits;  // double fraction bits a six-byte real lacks
inline constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
inline constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;

}  // namespace real48_bits

// Exact: every six-byte real is a double. An exponent byte of 0 is zero,
// whatever the other bytes hold.
inline double ToDouble(const Real48& value) {
    using namespace real48_bits;
    const std::uint64_t exponent = value.bytes[0];
    if (exponent == 0) return 0.0;
    const std::uint64_t fraction = (std::uint64_t{value.bytes[1]} |
                                    std::uint64_t{value.bytes[2]} << 8 |
                                    std::uint64_t{value.bytes[3]} << 16 |
                                    std::uint64_t{value.bytes[4]} << 24 |
                                    std::uint64_t{value.bytes[5] & 0x7Fu} << 32);
    // Exponents 1..255 are all normal doubles, so the bits are assembled as they are.
    const std::uint64_t sign = (value.bytes[5] & 0x80u) != 0 ? kSignBit : 0;
    return std::bit_cast<double>(sign | (exponent - kBias + kDoubleBias) << 52 |
                                 fraction << kDropped);
}

// Truncates the fraction toward zero (the standard values' bytes need it).
// Magnitudes below 2^-128, zero and NaN give six zero bytes; magnitudes at or
// above 2^127 (infinities included) give the largest finite magnitude.
Real48 ToReal48(double value);

// The six-byte real nearest to a finite value (halves away from zero), as a
// double; magnitudes that round below 2^-128 give 0 and those that round to
// 2^127 or more give infinity (with the value's sign). NaN stays NaN.
inline double NearestSixByte(double value) {
    using namespace real48_bits;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const std::uint64_t magnitude = bits & ~kSignBit;
    constexpr std::uint64_t kInfinity = std::uint64_t{0x7FF} << 52;
    if (magnitude >= kInfinity) return value;
    // Adding half of the last kept bit carries into the exponent when the
    // fraction overflows, exactly as rounding the significand would.
    constexpr std::uint64_t kDroppedMask = (std::uint64_t{1} << kDropped) - 1;
    const std::uint64_t rounded = (magnitude + (std::uint64_t{1} << (kDropped - 1))) &
                                  ~kDroppedMask;
    constexpr std::uint64_t kSmallest = std::uint64_t{kDoubleBias - 128} << 52;  // 2^-128
    constexpr std::uint64_t kBeyond = std::uint64_t{kDoubleBias + 127} << 52;    // 2^127
    if (rounded < kSmallest) return 0.0;
    if (rounded >= kBeyond) return std::bit_cast<double>((bits & kSignBit) | kInfinity);
    return std::bit_cast<double>((bits & kSignBit) | rounded);
}

namespace real48_bits {

// The low 13 bits of a double exactly one half of the six-byte real's last
// bit: the double lies halfway between two six-byte reals.
inline bool IsSixByteMidpoint(double value) {
    constexpr std::uint64_t kDroppedMask = (std::uint64_t{1} << kDropped) - 1;
    return (std::bit_cast<std::uint64_t>(value) & kDroppedMask) == std::uint64_t{1}
                                                                       << (kDropped - 1);
}

// For an exact result whose nearest double `nearest` is a midpoint, and
// `rest` the exact result less it: the double that rounds as the exact
// result does. Where the exact result lies nearer zero, one double unit
// toward zero leaves it just under one half, so it rounds down (the low bits
// are not 0, so the step stays in the exponent); a tie (rest 0) goes away
// from zero as the midpoint itself does.
inline double TowardExact(double nearest, double rest) {
    if (rest != 0 && std::signbit(rest) != std::signbit(nearest)) {
        return std::bit_cast<double>(std::bit_cast<std::uint64_t>(nearest) - 1);
    }
    return nearest;
}

// a b less its double `product`, exactly, for six-byte reals a and b
// (Dekker's product). Each splits into its top 20 significant bits and the
// rest, at most 20 more, so every partial product has at most 40 bits and is
// exact, and so is each difference: they shrink by 2^-18 at every step while
// their last bits stay above the exact product's. Six-byte magnitudes
// (2^-128 to 2^127) keep every part far from underflow and overflow. A few
// multiplications in place of std::fma, which is a library call unless the
// build targets a processor with it.
inline double ProductRest(double a, double b, double product) {
    constexpr std::uint64_t kLowBits = (std::uint64_t{1} << 33) - 1;  // below the top 20
    const double aHigh = std::bit_cast<double>(std::bit_cast<std::uint64_t>(a) & ~kLowBits);
    const double bHigh = std::bit_cast<double>(std::bit_cast<std::uint64_t>(b) & ~kLowBits);
    const double aLow = a - aHigh;
    const double bLow = b - bHigh;
    return aLow * bLow - (((product - aHigh * bHigh) - aLow * bHigh) - aHigh * bLow);
}

// The double that rounds to the six-byte real nearest the exact sum, product
// or quotient of two six-byte reals: the double result itself, except on a
// midpoint that the exact result is not on, where the exact rest decides (a
// sum's error by TwoSum, a product's by ProductRest, a quotient's remainder
// by a fused multiply-add). Only then is the rest computed, so the usual case
// costs one test.
inline double SumToRound(double a, double b) {
    const double sum = a + b;
    if (IsSixByteMidpoint(sum)) [[unlikely]] {
        const double bPart = sum - a;
        return TowardExact(sum, (a - (sum - bPart)) + (b - bPart));
    }
    return sum;
}

inline double ProductToRound(double a, double b) {
    const double product = a * b;
    if (IsSixByteMidpoint(product)) [[unlikely]] {
        return TowardExact(product, ProductRest(a, b, product));
    }
    return product;
}

// b is not 0.
inline double QuotientToRound(double a, double b) {
    const double quotient = a / b;
    if (IsSixByteMidpoint(quotient)) [[unlikely]] {
        // a - quotient b is exact; the exact quotient exceeds `quotient` by it over b.
        const double remainder = std::fma(-quotient, b, a);
        const double rest = remainder == 0                               ? 0.0
                            : std::signbit(remainder) == std::signbit(b) ? 1.0
                                                                         : -1.0;
        return TowardExact(quotient, rest);
    }
    return quotient;
}

}  // namespace real48_bits

// The six-byte real nearest the exact sum, product or quotient of two
// six-byte reals, rounded once: the double result rounded again would be one
// unit off wherever it lands on a midpoint that the exact result is not on.
// Range as NearestSixByte; an infinite or NaN result stays so.
inline double NearestSixByteSum(double a, double b) {
    return NearestSixByte(real48_bits::SumToRound(a, b));
}

inline double NearestSixByteProduct(double a, double b) {
    return NearestSixByte(real48_bits::ProductToRound(a, b));
}

// b is not 0.
inline double NearestSixByteQuotient(double a, double b) {
    return NearestSixByte(real48_bits::QuotientToRound(a, b));
}

// A product and a quotient of constants in six-byte arithmetic: each operand
// is first a six-byte real, and so is the result.
Real48 SixByteProduct(double a, double b);
Real48 SixByteQuotient(double a, double b);

}  // namespace model

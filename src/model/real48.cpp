#include "model/real48.hpp"

#include <cmath>
#include <cstddef>

namespace model {

namespace {

constexpr int kBias = 129;
constexpr int kFractionBits = 39;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
constexpr std::uint8_t kSignBit = 0x80;

Real48 Pack(int exponent, std::uint64_t fraction, bool negative) {
    Real48 r;
    r.bytes[0] = static_cast<std::uint8_t>(exponent);
    for (std::size_t i = 0; i < 5; ++i) {
        r.bytes[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
    }
    if (negative) {
        r.bytes[5] |= kSignBit;
    }
    return r;
}

}  // namespace

double ToDouble(const Real48& value) {
    const int exponent = value.bytes[0];
    if (exponent == 0) {
        return 0.0;
    }
    std::uint64_t fraction = 0;
    for (std::size_t i = 5; i >= 1; --i) {
        fraction = (fraction << 8) | value.bytes[i];
    }
    fraction &= kFractionMask;
    // 40 significant bits fit a double's 53, so this is exact.
    const std::uint64_t significand = (std::uint64_t{1} << kFractionBits) | fraction;
    const double magnitude =
        std::ldexp(static_cast<double>(significand), exponent - kBias - kFractionBits);
    return (value.bytes[5] & kSignBit) != 0 ? -magnitude : magnitude;
}

Real48 ToReal48(double value) {
    if (std::isnan(value) || value == 0.0) {
        return Real48{};
    }
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    if (magnitude >= std::ldexp(1.0, 127)) {
        return Pack(255, kFractionMask, negative);
    }
    if (magnitude < std::ldexp(1.0, -128)) {
        return Real48{};
    }
    int binaryExponent = 0;
    const double mantissa = std::frexp(magnitude, &binaryExponent);  // in [0.5, 1)
    // mantissa * 2^40 lies in [2^39, 2^40); flooring it truncates the fraction.
    const auto significand =
        static_cast<std::uint64_t>(std::floor(std::ldexp(mantissa, kFractionBits + 1)));
    return Pack(binaryExponent - 1 + kBias, significand & kFractionMask, negative);
}

Real48 SixByteProduct(double a, double b) {
    return ToReal48(ToDouble(ToReal48(a)) * ToDouble(ToReal48(b)));
}

Real48 SixByteQuotient(double a, double b) {
    const double divisor = ToDouble(ToReal48(b));
    return divisor == 0 ? ToReal48(0) : ToReal48(ToDouble(ToReal48(a)) / divisor);
}

}  // namespace model

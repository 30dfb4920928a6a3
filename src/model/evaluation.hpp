#pragma once
// F(x), G(x) and H(x) of a function set. A point without a value is
// UndefinedValue, never an error: the plots leave such points out.
//
// Values are six-byte reals: every step of a
// formula (each power, term, sum, product, quotient, sine, logarithm) is
// rounded to the nearest six-byte real, and one that falls outside their range
// (magnitude from 2^127 up, or not a number) has no value. A term, sum,
// product or quotient is its exact result rounded once. Only the inside of a
// power, a sine or cosine and a logarithm is computed in double (and that
// double rounded), so that exact cases such as 3^2 come out exact. Every
// defined result is therefore a six-byte real (ToReal48 keeps it unchanged).
//
// "No value" is a state of its own, not a reserved number: a marker value
// such as 999.999 would make a function whose value is exactly that vanish.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/function_set.hpp"

namespace model {

// A function's value at a point, or none.
using Value = std::optional<double>;
inline constexpr std::nullopt_t UndefinedValue = std::nullopt;

constexpr bool IsUndefined(const Value& value) { return !value.has_value(); }

// x^(num/den). Undefined for a zero (rounded) denominator, 0^0, a negative
// power of 0, an even root of a negative x, a power above 10^38, a rounded
// numerator or denominator outside 32 bits, and any argument beyond the
// six-byte range or not a number. Bases below 1E-37 in magnitude count as 0.
Value RealPower(double x, double num, double den);
// The same by the rule alone, always through 10^(p log10 |x|); RealPower
// gives the same bits, with shortcuts where they provably may be taken.
Value RealPowerByLogarithms(double x, double num, double den);

// The three arrays of one form slot, as doubles (exact).
struct SlotArrays {
    std::array<double, 10> coef{};
    std::array<double, 10> expNum{};
    std::array<double, 10> expDen{};
};

// Slot `form` of F, or of G for any other function.
SlotArrays LoadSlotArrays(const FunctionSet& set, Function which, int form);

// The building blocks; indices are 0..9. Each passes an undefined step on.
Value PowerTerm(double x, const SlotArrays& slot, std::size_t i, std::size_t j);  // c_i x^p_j
Value ShiftedPowerTerm(double x, const SlotArrays& slot, std::size_t i, std::size_t k,
                       std::size_t j);  // c_i x^p_j + c_k
Value BinomialPower(double x, const SlotArrays& slot, std::size_t i, std::size_t k, std::size_t j,
                    std::size_t m);  // (c_i x^p_j + c_k)^p_m
// Logarithm of y to base b; undefined for y <= 0, b <= 0 and b = 1.
Value LogBase(double y, double b);

// One form (a FormKind) at x; trigName serves the trigonometric form. A code
// outside 1..5 or a name other than sin, cos, tan, ctn gives UndefinedValue.
Value EvaluateForm(int form, double x, const SlotArrays& slot, std::string_view trigName);

// F(x) for F, G(x) otherwise (H has EvaluateH). Any x may be passed: one beyond the
// six-byte range has no value, and -0 and tiny ones count as 0.
Value EvaluateFunction(double x, const FunctionSet& set, Function which);

// H(x) by the set's hCombination; a code outside 1..8 gives UndefinedValue.
Value EvaluateH(double x, const FunctionSet& set);

// A curve samples its function at thousands of x: what it needs of the set
// (forms, constants, trigonometric names, combination) is read once, here,
// and not again at every x. EvaluateCurve gives the values EvaluateFunction
// and EvaluateH give.
enum class TrigName : std::uint8_t { Sin, Cos, Tan, Ctn, None };

// How each exponent of a slot is taken: x^0..x^3 (denominator exactly 1)
// have shortcuts, every other power goes by the logarithms.
enum class PowerKind : std::uint8_t { Zeroth, First, Second, Third, ByLogarithms };

struct PreparedFunction {
    int form = 0;
    TrigName trig = TrigName::None;
    SlotArrays slot;
    std::array<PowerKind, 10> powers{};  // of expNum[k] / expDen[k]
    std::uint8_t powersOfX = 0;          // bit k: a term takes x^k from x itself
    std::uint16_t zeroTerms = 0;         // bit i: the polynomial's term i is 0 times its power
    std::uint16_t scalings = 0;          // bit i: coef[i] is a power of two
};

struct PreparedCurve {
    Function which = Function::F;
    int hCombination = 0;
    PreparedFunction f, g;
};

PreparedFunction PrepareFunction(const FunctionSet& set, Function which);
PreparedCurve PrepareCurve(const FunctionSet& set, Function which);
Value EvaluateCurve(double x, const PreparedCurve& curve);

}  // namespace model

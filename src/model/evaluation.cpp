#include "model/evaluation.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "model/numeric_helpers.hpp"

namespace model {

namespace {

// Inside, a step without a value is NaN: no six-byte real is NaN, and a
// double passes from step to step in a register, where std::optional went
// through memory at every step (a store-forwarding stall, a third of a
// plot's time). The interface gives Value as before.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

bool IsNone(double value) { return std::isnan(value); }
Value ToValue(double value) { return IsNone(value) ? UndefinedValue : Value(value); }

constexpr double kBeyondLargest = 0x1p127;  // no six-byte real reaches this magnitude

bool IsSixByteRange(double value) {
    return std::isfinite(value) && std::fabs(value) < kBeyondLargest;
}

// A step's value as the six-byte arithmetic holds it: rounded to the nearest
// (40 significant bits), flushed to 0 below the smallest magnitude, and no
// value when there is no such real.
double Checked(double nearest) { return std::isfinite(nearest) ? nearest : kNone; }
double Stored(double value) { return Checked(NearestSixByte(value)); }
// The same for the exact result of a step on two six-byte reals, rounded
// once: the double of a + b, a b or a / b is not rounded again.
double StoredSum(double a, double b) { return Checked(NearestSixByteSum(a, b)); }
double StoredProduct(double a, double b) { return Checked(NearestSixByteProduct(a, b)); }
double StoredQuotient(double a, double b) { return Checked(NearestSixByteQuotient(a, b)); }

// Rounding to a 32-bit integer, as the old Round did, has no result outside.
bool FitsLongint(double rounded) { return rounded >= -2147483648.0 && rounded <= 2147483647.0; }

// std::round without the library call (a zero keeps no sign); v is finite.
double RoundHalfAway(double v) {
    if (!(std::fabs(v) < 0x1p52)) return v;  // already whole
    const double whole = static_cast<double>(static_cast<std::int64_t>(v));
    const double rest = v - whole;  // exact
    if (rest >= 0.5) return whole + 1;
    if (rest <= -0.5) return whole - 1;
    return whole;
}

// For a whole number that fits 32 bits.
bool IsOdd(double whole) { return (static_cast<std::int64_t>(whole) & 1) != 0; }

// x^(num/den) by the rule alone: 10^(p log10 |x|).
[[gnu::noinline]] double PowerByLogarithms(double x, double num, double den) {
    if (!IsSixByteRange(x) || !IsSixByteRange(num) || !IsSixByteRange(den)) {
        return kNone;
    }
    if (std::fabs(x) < 1E-37) {
        x = 0;
    }
    const double n = RoundHalfAway(num);
    const double d = RoundHalfAway(den);
    if (!FitsLongint(n) || !FitsLongint(d) || d == 0) {
        return kNone;
    }
    const double exponent = num / den;  // |den| >= 0.5 once d is not 0
    if ((n == 0 && x == 0) || (exponent < 0 && x == 0) || (x < 0 && IsOdd(n) && !IsOdd(d))) {
        return kNone;
    }
    if (std::fabs(num / d) < 1E-35) {
        return 1.0;
    }
    if (x == 0) {
        return 0.0;
    }
    const bool negative = x < 0 && IsOdd(n);
    // 10^(p log10|x|), never repeated multiplication; |x| >= 1E-37 here, so
    // Log10 never reaches its message, and t <= 38 keeps BtoP in range.
    const double t = exponent * Log10(std::fabs(x));
    if (t > 38) {
        return kNone;
    }
    if (t < -38) {
        return 0.0;
    }
    const double magnitude = Stored(BtoP(10, t));
    if (IsNone(magnitude)) {
        return kNone;
    }
    return negative ? -magnitude : magnitude;
}

// The six-byte real nearest a value known to within one unit of its last
// bit, when it lies in 1E-30..1E30 and its bits below the six-byte precision
// are more than 512 units (2^-44 of it) from one half. 10^(p log10 |x|)
// comes back within 2^-45 of the true power there (log and exp within an
// ulp), so it rounds to the same six-byte real; none otherwise.
double NearestIfClear(double approximation) {
    const double magnitude = std::fabs(approximation);
    const std::uint64_t dropped = std::bit_cast<std::uint64_t>(approximation) & 0x1FFF;
    constexpr std::uint64_t kHalf = 0x1000, kMargin = 512;
    if (magnitude > 1E-30 && magnitude < 1E30 &&
        (dropped < kHalf - kMargin || dropped > kHalf + kMargin)) {
        return NearestSixByte(approximation);
    }
    return kNone;
}

// The common powers take a shortcut where it provably gives the rule's bits:
// x^0, x^1 (every binomial of the product form, every unused term), x^2 and
// x^3 (polynomials), from x itself or its products.
double Power(double x, double num, double den) {
    if (den == 1) {
        if (num == 0) {
            // A polynomial's constant term: 1, but 0^0 has no value.
            return IsSixByteRange(x) && std::fabs(x) >= 1E-37 ? 1.0 : kNone;
        }
        double power = kNone;
        if (num == 1) power = NearestIfClear(x);
        if (num == 2) power = NearestIfClear(x * x);
        if (num == 3) power = NearestIfClear(x * x * x);
        if (!IsNone(power)) return power;
    }
    return PowerByLogarithms(x, num, den);
}

double Term(double x, const SlotArrays& a, std::size_t i, std::size_t j) {
    const double power = Power(x, a.expNum[j], a.expDen[j]);
    if (IsNone(power)) {
        return kNone;
    }
    return StoredProduct(a.coef[i], power);
}

double ShiftedTerm(double x, const SlotArrays& a, std::size_t i, std::size_t k, std::size_t j) {
    const double term = Term(x, a, i, j);
    if (IsNone(term)) {
        return kNone;
    }
    return StoredSum(term, a.coef[k]);
}

double Binomial(double x, const SlotArrays& a, std::size_t i, std::size_t k, std::size_t j,
                std::size_t m) {
    const double base = ShiftedTerm(x, a, i, k, j);
    if (IsNone(base)) {
        return kNone;
    }
    return Power(base, a.expNum[m], a.expDen[m]);
}

double Logarithm(double y, double b) {
    if (!IsSixByteRange(y) || !IsSixByteRange(b) || y <= 0 || b <= 0 || b == 1) {
        return kNone;
    }
    return Stored(std::log(y) / std::log(b));
}

// Each form has its steps inlined (flatten), down to the logarithms of a
// power, which stay out of line.
[[gnu::flatten]] double PolynomialValue(double x, const SlotArrays& a) {
    double s = a.coef[0];
    for (std::size_t i = 1; i <= 5; ++i) {
        // A zero coefficient still evaluates its power: 0 * x^(1/2) has no value for x < 0.
        const double term = Term(x, a, i, i);
        if (IsNone(term)) {
            return kNone;
        }
        s = StoredSum(s, term);
        if (IsNone(s)) {
            return kNone;
        }
    }
    return Power(s, a.expNum[0], a.expDen[0]);
}

[[gnu::flatten]] double ProductValue(double x, const SlotArrays& a) {
    const double first = Binomial(x, a, 1, 2, 1, 2);
    const double second = Binomial(x, a, 3, 4, 3, 4);
    const double third = Binomial(x, a, 5, 6, 5, 6);
    if (IsNone(first) || IsNone(second) || IsNone(third)) {
        return kNone;
    }
    const double firstTwo = StoredProduct(first, second);
    if (IsNone(firstTwo)) {
        return kNone;
    }
    const double all = StoredProduct(firstTwo, third);
    if (IsNone(all)) {
        return kNone;
    }
    return Power(all, a.expNum[7], a.expDen[7]);
}

// {c1 + c2 v}^p, the outer step of the last three forms.
double OuterPower(double v, const SlotArrays& a, std::size_t p) {
    if (IsNone(v)) {
        return kNone;
    }
    const double scaled = StoredProduct(a.coef[2], v);
    if (IsNone(scaled)) {
        return kNone;
    }
    const double w = StoredSum(scaled, a.coef[1]);
    if (IsNone(w)) {
        return kNone;
    }
    return Power(w, a.expNum[p], a.expDen[p]);
}

[[gnu::flatten]] double TrigValue(double x, const SlotArrays& a, TrigName trig) {
    const double u = ShiftedTerm(x, a, 3, 4, 2);
    if (IsNone(u)) {
        return kNone;
    }
    // A sine or cosine always has a six-byte value.
    const double sine = Stored(std::sin(u));
    const double cosine = Stored(std::cos(u));
    double base = kNone;
    switch (trig) {
        case TrigName::Sin: base = sine; break;
        case TrigName::Cos: base = cosine; break;
        case TrigName::Tan:
            if (cosine != 0) base = StoredQuotient(sine, cosine);
            break;
        case TrigName::Ctn:
            if (sine != 0) base = StoredQuotient(cosine, sine);
            break;
        case TrigName::None: break;
    }
    if (IsNone(base)) {
        return kNone;
    }
    return OuterPower(Power(base, a.expNum[1], a.expDen[1]), a, 3);
}

[[gnu::flatten]] double ExponentialValue(double x, const SlotArrays& a) {
    const double u = ShiftedTerm(x, a, 3, 4, 1);
    if (IsNone(u)) {
        return kNone;
    }
    return OuterPower(Power(a.coef[0], u, 1), a, 2);
}

[[gnu::flatten]] double LogarithmicValue(double x, const SlotArrays& a) {
    const double u = ShiftedTerm(x, a, 3, 4, 1);
    if (IsNone(u) || u <= 0) {
        return kNone;
    }
    return OuterPower(Logarithm(u, a.coef[0]), a, 2);
}

std::string_view TrigNameOf(const FunctionSet& set, Function which) {
    const ShortString<10>& name = which == Function::F ? set.fTrigName : set.gTrigName;
    return {name.chars.data(), std::min<std::size_t>(name.length, name.chars.size())};
}

TrigName TrigNameFrom(std::string_view name) {
    if (name == "sin") return TrigName::Sin;
    if (name == "cos") return TrigName::Cos;
    if (name == "tan") return TrigName::Tan;
    if (name == "ctn") return TrigName::Ctn;
    return TrigName::None;
}

double FormValue(int form, double x, const SlotArrays& slot, TrigName trig) {
    switch (form) {
        case PolynomialForm:
            return PolynomialValue(x, slot);
        case ProductForm:
            return ProductValue(x, slot);
        case TrigForm:
            return TrigValue(x, slot, trig);
        case ExponentialForm:
            return ExponentialValue(x, slot);
        case LogarithmicForm:
            return LogarithmicValue(x, slot);
        default:
            return kNone;
    }
}

double FunctionValue(double x, const PreparedFunction& function) {
    return FormValue(function.form, x, function.slot, function.trig);
}

double HValue(double x, const PreparedCurve& curve) {
    const int h = curve.hCombination;
    if (!IsHCombination(h)) {
        return kNone;
    }
    // Only the inner function of a composition sees x.
    double f = 0.0;
    double g = 0.0;
    if (h != HFOfG) f = FunctionValue(x, curve.f);
    if (h != HGOfF) g = FunctionValue(x, curve.g);
    if (IsNone(f) || IsNone(g)) {
        return kNone;
    }
    switch (h) {
        case HFPlusG:
            return StoredSum(f, g);
        case HFMinusG:
            return StoredSum(f, -g);
        case HGMinusF:
            return StoredSum(g, -f);
        case HFTimesG:
            return StoredProduct(f, g);
        case HFOverG:
            return g == 0 ? kNone : StoredQuotient(f, g);
        case HGOverF:
            return f == 0 ? kNone : StoredQuotient(g, f);
        case HFOfG:
            return FunctionValue(g, curve.f);
        default:  // HGOfF
            return FunctionValue(f, curve.g);
    }
}

}  // namespace

Value RealPower(double x, double num, double den) { return ToValue(Power(x, num, den)); }

Value RealPowerByLogarithms(double x, double num, double den) {
    return ToValue(PowerByLogarithms(x, num, den));
}

SlotArrays LoadSlotArrays(const FunctionSet& set, Function which, int form) {
    const FormSlot& slot = SlotOf(DefinitionOf(set, which), form);
    SlotArrays arrays;
    for (std::size_t k = 0; k < 10; ++k) {
        arrays.coef[k] = ToDouble(slot.coef[k]);
        arrays.expNum[k] = ToDouble(slot.expNum[k]);
        arrays.expDen[k] = ToDouble(slot.expDen[k]);
    }
    return arrays;
}

Value PowerTerm(double x, const SlotArrays& slot, std::size_t i, std::size_t j) {
    return ToValue(Term(x, slot, i, j));
}

Value ShiftedPowerTerm(double x, const SlotArrays& slot, std::size_t i, std::size_t k,
                       std::size_t j) {
    return ToValue(ShiftedTerm(x, slot, i, k, j));
}

Value BinomialPower(double x, const SlotArrays& slot, std::size_t i, std::size_t k,
                    std::size_t j, std::size_t m) {
    return ToValue(Binomial(x, slot, i, k, j, m));
}

Value LogBase(double y, double b) { return ToValue(Logarithm(y, b)); }

Value EvaluateForm(int form, double x, const SlotArrays& slot, std::string_view trigName) {
    return ToValue(FormValue(form, x, slot, TrigNameFrom(trigName)));
}

PreparedFunction PrepareFunction(const FunctionSet& set, Function which) {
    PreparedFunction function;
    function.form = FormOf(set, which);
    function.trig = TrigNameFrom(TrigNameOf(set, which));
    if (IsFormKind(function.form)) function.slot = LoadSlotArrays(set, which, function.form);
    return function;
}

PreparedCurve PrepareCurve(const FunctionSet& set, Function which) {
    PreparedCurve curve;
    curve.which = which;
    curve.hCombination = set.hCombination;
    curve.f = PrepareFunction(set, Function::F);
    curve.g = PrepareFunction(set, Function::G);
    return curve;
}

Value EvaluateCurve(double x, const PreparedCurve& curve) {
    switch (curve.which) {
        case Function::F: return ToValue(FunctionValue(x, curve.f));
        case Function::G: return ToValue(FunctionValue(x, curve.g));
        default: return ToValue(HValue(x, curve));
    }
}

Value EvaluateFunction(double x, const FunctionSet& set, Function which) {
    return ToValue(FunctionValue(x, PrepareFunction(set, which)));
}

Value EvaluateH(double x, const FunctionSet& set) {
    return ToValue(HValue(x, PrepareCurve(set, Function::H)));
}

}  // namespace model

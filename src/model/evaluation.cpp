#include "model/evaluation.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "model/numeric_helpers.hpp"

namespace model {

namespace {

constexpr double kBeyondLargest = 0x1p127;  // no six-byte real reaches this magnitude

bool IsSixByteRange(double value) {
    return std::isfinite(value) && std::fabs(value) < kBeyondLargest;
}

// A step's value as the six-byte arithmetic holds it: rounded to the nearest
// (40 significant bits), flushed to 0 below the smallest magnitude, and no
// value when there is no such real.
inline Value Stored(double value) {
    const double nearest = NearestSixByte(value);
    if (!std::isfinite(nearest)) {
        return UndefinedValue;
    }
    return nearest;
}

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

// The steps of a form are small and many: each form has them all inlined
// (flatten), down to the logarithms of a power, so that no value between
// two steps goes through memory. That was a third of a plot's time.
[[gnu::flatten]] Value PolynomialValue(double x, const SlotArrays& a) {
    Value s = a.coef[0];
    for (std::size_t i = 1; i <= 5; ++i) {
        // A zero coefficient still evaluates its power: 0 * x^(1/2) has no value for x < 0.
        const Value term = PowerTerm(x, a, i, i);
        if (IsUndefined(term)) {
            return UndefinedValue;
        }
        s = Stored(*s + *term);
        if (IsUndefined(s)) {
            return UndefinedValue;
        }
    }
    return RealPower(*s, a.expNum[0], a.expDen[0]);
}

[[gnu::flatten]] Value ProductValue(double x, const SlotArrays& a) {
    const Value first = BinomialPower(x, a, 1, 2, 1, 2);
    const Value second = BinomialPower(x, a, 3, 4, 3, 4);
    const Value third = BinomialPower(x, a, 5, 6, 5, 6);
    if (IsUndefined(first) || IsUndefined(second) || IsUndefined(third)) {
        return UndefinedValue;
    }
    const Value firstTwo = Stored(*first * *second);
    if (IsUndefined(firstTwo)) {
        return UndefinedValue;
    }
    const Value all = Stored(*firstTwo * *third);
    if (IsUndefined(all)) {
        return UndefinedValue;
    }
    return RealPower(*all, a.expNum[7], a.expDen[7]);
}

// {c1 + c2 v}^p, the outer step of the last three forms.
Value OuterPower(const Value& v, const SlotArrays& a, std::size_t p) {
    if (IsUndefined(v)) {
        return UndefinedValue;
    }
    const Value scaled = Stored(a.coef[2] * *v);
    if (IsUndefined(scaled)) {
        return UndefinedValue;
    }
    const Value w = Stored(*scaled + a.coef[1]);
    if (IsUndefined(w)) {
        return UndefinedValue;
    }
    return RealPower(*w, a.expNum[p], a.expDen[p]);
}

[[gnu::flatten]] Value TrigValue(double x, const SlotArrays& a, TrigName trig) {
    const Value u = ShiftedPowerTerm(x, a, 3, 4, 2);
    if (IsUndefined(u)) {
        return UndefinedValue;
    }
    // A sine or cosine always has a six-byte value.
    const double sine = *Stored(std::sin(*u));
    const double cosine = *Stored(std::cos(*u));
    Value base = UndefinedValue;
    switch (trig) {
        case TrigName::Sin: base = sine; break;
        case TrigName::Cos: base = cosine; break;
        case TrigName::Tan:
            if (cosine != 0) base = Stored(sine / cosine);
            break;
        case TrigName::Ctn:
            if (sine != 0) base = Stored(cosine / sine);
            break;
        case TrigName::None: break;
    }
    if (IsUndefined(base)) {
        return UndefinedValue;
    }
    return OuterPower(RealPower(*base, a.expNum[1], a.expDen[1]), a, 3);
}

[[gnu::flatten]] Value ExponentialValue(double x, const SlotArrays& a) {
    const Value u = ShiftedPowerTerm(x, a, 3, 4, 1);
    if (IsUndefined(u)) {
        return UndefinedValue;
    }
    return OuterPower(RealPower(a.coef[0], *u, 1), a, 2);
}

[[gnu::flatten]] Value LogarithmicValue(double x, const SlotArrays& a) {
    const Value u = ShiftedPowerTerm(x, a, 3, 4, 1);
    if (IsUndefined(u) || *u <= 0) {
        return UndefinedValue;
    }
    return OuterPower(LogBase(*u, a.coef[0]), a, 2);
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

Value FormValue(int form, double x, const SlotArrays& slot, TrigName trig) {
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
            return UndefinedValue;
    }
}

Value FunctionValue(double x, const PreparedFunction& function) {
    return FormValue(function.form, x, function.slot, function.trig);
}

Value HValue(double x, const PreparedCurve& curve) {
    const int h = curve.hCombination;
    if (!IsHCombination(h)) {
        return UndefinedValue;
    }
    // Only the inner function of a composition sees x.
    Value f = 0.0;
    Value g = 0.0;
    if (h != HFOfG) f = FunctionValue(x, curve.f);
    if (h != HGOfF) g = FunctionValue(x, curve.g);
    if (IsUndefined(f) || IsUndefined(g)) {
        return UndefinedValue;
    }
    switch (h) {
        case HFPlusG:
            return Stored(*f + *g);
        case HFMinusG:
            return Stored(*f - *g);
        case HGMinusF:
            return Stored(*g - *f);
        case HFTimesG:
            return Stored(*f * *g);
        case HFOverG:
            return *g == 0 ? UndefinedValue : Stored(*f / *g);
        case HGOverF:
            return *f == 0 ? UndefinedValue : Stored(*g / *f);
        case HFOfG:
            return FunctionValue(*g, curve.f);
        default:  // HGOfF
            return FunctionValue(*f, curve.g);
    }
}

// The six-byte real nearest a value known to within one unit of its last
// bit, when it lies in 1E-30..1E30 and its bits below the six-byte precision
// are more than 512 units (2^-44 of it) from one half. 10^(p log10 |x|)
// comes back within 2^-45 of the true power there (log and exp within an
// ulp), so it rounds to the same six-byte real; no value otherwise.
std::optional<double> NearestIfClear(double approximation) {
    const double magnitude = std::fabs(approximation);
    const std::uint64_t dropped = std::bit_cast<std::uint64_t>(approximation) & 0x1FFF;
    constexpr std::uint64_t kHalf = 0x1000, kMargin = 512;
    if (magnitude > 1E-30 && magnitude < 1E30 &&
        (dropped < kHalf - kMargin || dropped > kHalf + kMargin)) {
        return NearestSixByte(approximation);
    }
    return std::nullopt;
}

}  // namespace

// The common powers take a shortcut where it provably gives the rule's bits:
// x^0, x^1 (every binomial of the product form, every unused term), x^2 and
// x^3 (polynomials), from x itself or its products.
Value RealPower(double x, double num, double den) {
    if (den == 1) {
        if (num == 0) {
            // A polynomial's constant term: 1, but 0^0 has no value.
            return IsSixByteRange(x) && std::fabs(x) >= 1E-37 ? Value(1.0) : UndefinedValue;
        }
        std::optional<double> power;
        if (num == 1) power = NearestIfClear(x);
        if (num == 2) power = NearestIfClear(x * x);
        if (num == 3) power = NearestIfClear(x * x * x);
        if (power) return *power;
    }
    return RealPowerByLogarithms(x, num, den);
}

[[gnu::noinline]] Value RealPowerByLogarithms(double x, double num, double den) {
    if (!IsSixByteRange(x) || !IsSixByteRange(num) || !IsSixByteRange(den)) {
        return UndefinedValue;
    }
    if (std::fabs(x) < 1E-37) {
        x = 0;
    }
    const double n = RoundHalfAway(num);
    const double d = RoundHalfAway(den);
    if (!FitsLongint(n) || !FitsLongint(d) || d == 0) {
        return UndefinedValue;
    }
    const double exponent = num / den;  // |den| >= 0.5 once d is not 0
    if ((n == 0 && x == 0) || (exponent < 0 && x == 0) || (x < 0 && IsOdd(n) && !IsOdd(d))) {
        return UndefinedValue;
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
        return UndefinedValue;
    }
    if (t < -38) {
        return 0.0;
    }
    const Value magnitude = Stored(BtoP(10, t));
    if (IsUndefined(magnitude)) {
        return UndefinedValue;
    }
    return negative ? -*magnitude : *magnitude;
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
    const Value power = RealPower(x, slot.expNum[j], slot.expDen[j]);
    if (IsUndefined(power)) {
        return UndefinedValue;
    }
    return Stored(slot.coef[i] * *power);
}

Value ShiftedPowerTerm(double x, const SlotArrays& slot, std::size_t i, std::size_t k,
                       std::size_t j) {
    const Value term = PowerTerm(x, slot, i, j);
    if (IsUndefined(term)) {
        return UndefinedValue;
    }
    return Stored(*term + slot.coef[k]);
}

Value BinomialPower(double x, const SlotArrays& slot, std::size_t i, std::size_t k,
                    std::size_t j, std::size_t m) {
    const Value base = ShiftedPowerTerm(x, slot, i, k, j);
    if (IsUndefined(base)) {
        return UndefinedValue;
    }
    return RealPower(*base, slot.expNum[m], slot.expDen[m]);
}

Value LogBase(double y, double b) {
    if (!IsSixByteRange(y) || !IsSixByteRange(b) || y <= 0 || b <= 0 || b == 1) {
        return UndefinedValue;
    }
    return Stored(std::log(y) / std::log(b));
}

Value EvaluateForm(int form, double x, const SlotArrays& slot, std::string_view trigName) {
    return FormValue(form, x, slot, TrigNameFrom(trigName));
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
        case Function::F: return FunctionValue(x, curve.f);
        case Function::G: return FunctionValue(x, curve.g);
        default: return HValue(x, curve);
    }
}

Value EvaluateFunction(double x, const FunctionSet& set, Function which) {
    return FunctionValue(x, PrepareFunction(set, which));
}

Value EvaluateH(double x, const FunctionSet& set) {
    return HValue(x, PrepareCurve(set, Function::H));
}

}  // namespace model

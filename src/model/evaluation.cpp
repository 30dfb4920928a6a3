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
// plot's time); the interface still gives Value. NaN also carries itself
// through every sum and product, so a run of such steps is checked once, at
// its end.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

bool IsNone(double value) { return std::isnan(value); }
Value ToValue(double value) { return IsNone(value) ? UndefinedValue : Value(value); }

constexpr double kBeyondLargest = 0x1p127;  // no six-byte real reaches this magnitude

bool IsSixByteRange(double value) {
    return std::isfinite(value) && std::fabs(value) < kBeyondLargest;
}

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kDroppedMask = 0x1FFF;  // the double's bits a six-byte real lacks
constexpr std::uint64_t kHalfUnit = 0x1000;     // half the six-byte real's last bit
constexpr std::uint64_t kSmallest = std::uint64_t{1023 - 128} << 52;  // 2^-128
constexpr std::uint64_t kBeyond = std::uint64_t{1023 + 127} << 52;    // 2^127

// The magnitude rounded to the six-byte precision, halves away from zero: a
// fraction that overflows carries into the exponent, as rounding the
// significand would.
std::uint64_t RoundedMagnitude(std::uint64_t bits) {
    return ((bits & ~kSignBit) + kHalfUnit) & ~kDroppedMask;
}

// RoundedToSixBytes for the values outside the six-byte range.
[[gnu::cold, gnu::noinline]] double RoundedOutsideTheRange(double value) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const std::uint64_t rounded = RoundedMagnitude(bits);
    if (rounded - kSmallest < kBeyond - kSmallest) {
        return std::bit_cast<double>((bits & kSignBit) | rounded);
    }
    return rounded < kSmallest ? 0.0 : kNone;  // NaN and infinity round to 2^127 or more
}

// A step's value as the six-byte arithmetic holds it: NearestSixByte, with
// no value where that is infinite or NaN. The half unit is added to the bits
// with their sign: for a finite value it cannot carry into the sign, and the
// range test on the bits shifted past the sign is NearestSixByte's three.
// NaN and infinity, however they carry, fail it and go the long way.
double RoundedToSixBytes(double value) {
    const std::uint64_t rounded = (std::bit_cast<std::uint64_t>(value) + kHalfUnit) & ~kDroppedMask;
    if ((rounded << 1) - (kSmallest << 1) < (kBeyond - kSmallest) << 1) [[likely]] {
        return std::bit_cast<double>(rounded);
    }
    return RoundedOutsideTheRange(value);
}

// The exact result of a step on two six-byte reals, rounded once: the
// double of a + b, a b or a / b is not rounded again.
double SixByteSum(double a, double b) { return RoundedToSixBytes(real48_bits::SumToRound(a, b)); }
double SixByteProduct(double a, double b) {
    return RoundedToSixBytes(real48_bits::ProductToRound(a, b));
}
double SixByteQuotient(double a, double b) {
    return RoundedToSixBytes(real48_bits::QuotientToRound(a, b));
}

// Rounding to a 32-bit integer, as Round does, has no result outside.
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
    // Log10 has no message to give, and t <= 38 keeps BtoP in range.
    const double t = exponent * PositiveLog10(std::fabs(x));
    if (t > 38) {
        return kNone;
    }
    if (t < -38) {
        return 0.0;
    }
    const double magnitude = RoundedToSixBytes(NonNegativeBtoP(10, t));
    if (IsNone(magnitude)) {
        return kNone;
    }
    return negative ? -magnitude : magnitude;
}

// x^1, x^2 and x^3 by the rule are 10^(p log10 |x|) rounded to a six-byte
// real; x, x x and x x x give the same six-byte real wherever the rule's
// double lies on the same side of every midpoint, and this tells where.
//
// The rule's double R against the true power V: with log and exp within an
// ulp (relative 2u, u = 2^-53) and each of the four roundings between them
// within u (log10 |x| is a logarithm over the logarithm of 10, which BtoP
// takes again), the exponent Y = ln V is reached as Y (1 + d), |d| < 9.001u,
// and exp adds its 2u: |R - V| / V < 9.002u |Y| + 2.001u. For V of binary
// exponent e, |Y| <= 0.6932 (|e| + 1), so R is within 6.24 |e| + 8.3 units
// of the last bit of V's binade, and V within one binade of the shortcut's
// double A, so within 6.24 |e| + 14.6 of A's units. A itself is within 2
// units of V (x exact, x x one rounding, x x x two). When the 13 dropped
// bits of A lie more than 8 |e| + 24 units from one half, no midpoint lies
// between A and R: the next one the other way is 4096 units away, and across
// a power of two 2048 at least, far beyond the margin's 504 at |e| = 60.
// That |e| also keeps A far inside the six-byte range (and 1E-37, and the
// rule's limit of 10^38), so rounding A takes no range test. NaN, infinity,
// zero and subnormals have |e| above 60 and go by the rule.
bool RoundsAsTheRule(std::uint64_t bits) {
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    const int size = exponent < 0 ? -exponent : exponent;
    const int dropped = static_cast<int>(bits & kDroppedMask);
    const int fromHalf = dropped < 0x1000 ? 0x1000 - dropped : dropped - 0x1000;
    return size <= 60 && fromHalf > 8 * size + 24;
}

// x^p (p = 1, 2, 3) from its double `approximation`, else by the rule.
double SmallPower(double approximation, double x, double p) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(approximation);
    if (RoundsAsTheRule(bits)) [[likely]] {
        return std::bit_cast<double>((bits & kSignBit) | RoundedMagnitude(bits));
    }
    return PowerByLogarithms(x, p, 1);
}

// 0^0 has no value; any other six-byte real to the power 0 is 1.
double ZerothPower(double x) { return IsSixByteRange(x) && std::fabs(x) >= 1E-37 ? 1.0 : kNone; }

PowerKind KindOf(double num, double den) {
    if (den == 1) {
        if (num == 0) return PowerKind::Zeroth;
        if (num == 1) return PowerKind::First;
        if (num == 2) return PowerKind::Second;
        if (num == 3) return PowerKind::Third;
    }
    return PowerKind::ByLogarithms;
}

// The common powers take a shortcut where it provably gives the rule's bits:
// x^0, x^1 (every binomial of the product form, every unused term), x^2 and
// x^3 (polynomials), from x itself or its products.
double PowerOf(double x, PowerKind kind, double num, double den) {
    switch (kind) {
        case PowerKind::Zeroth: return ZerothPower(x);
        case PowerKind::First: return SmallPower(x, x, 1);
        case PowerKind::Second: return SmallPower(x * x, x, 2);
        case PowerKind::Third: return SmallPower(x * x * x, x, 3);
        case PowerKind::ByLogarithms: break;
    }
    return PowerByLogarithms(x, num, den);
}

double Power(double x, double num, double den) { return PowerOf(x, KindOf(num, den), num, den); }

// Power j of the slot, of any base.
double SlotPower(double base, const PreparedFunction& f, std::size_t j) {
    return PowerOf(base, f.powers[j], f.slot.expNum[j], f.slot.expDen[j]);
}

// The same of a step's value, a six-byte real (or none): its 13 dropped bits
// are 0, 4096 units from one half, so the first power is the base itself
// wherever the shortcut's exponent test passes.
double SlotPowerOfStored(double base, const PreparedFunction& f, std::size_t j) {
    if (f.powers[j] == PowerKind::First) {
        const std::uint64_t biased = (std::bit_cast<std::uint64_t>(base) >> 52) & 0x7FF;
        if (biased - (1023 - 60) <= 120) [[likely]]
            return base;
    }
    return SlotPower(base, f, j);
}

// c_i v for a six-byte real v (or none). A power of two c_i only scales v:
// the product is exact with v's fraction, so only its range is tested.
double CoefficientTimes(const PreparedFunction& f, std::size_t i, double v) {
    if ((f.scalings >> i & 1u) != 0) {
        const double product = f.slot.coef[i] * v;
        const std::uint64_t biased = (std::bit_cast<std::uint64_t>(product) >> 52) & 0x7FF;
        if (biased - (1023 - 128) < 255) [[likely]]
            return product;  // 2^-128 <= |product| < 2^127
        return RoundedToSixBytes(product);
    }
    return SixByteProduct(f.slot.coef[i], v);
}

double Term(double x, const PreparedFunction& f, std::size_t i, std::size_t j) {
    return CoefficientTimes(f, i, SlotPower(x, f, j));
}

double ShiftedTerm(double x, const PreparedFunction& f, std::size_t i, std::size_t k,
                   std::size_t j) {
    return SixByteSum(Term(x, f, i, j), f.slot.coef[k]);
}

double Binomial(double x, const PreparedFunction& f, std::size_t i, std::size_t k, std::size_t j,
                std::size_t m) {
    const double base = ShiftedTerm(x, f, i, k, j);
    if (IsNone(base)) {
        return kNone;
    }
    return SlotPowerOfStored(base, f, m);
}

// The polynomial and the product form take several powers of x itself: the
// common ones are taken once per x, not once per term.
struct PowersOfX {
    std::array<double, 4> power{kNone, kNone, kNone, kNone};  // by PowerKind
};

PowersOfX TakePowersOfX(double x, std::uint8_t which) {
    PowersOfX p;
    if ((which & 1u) != 0) p.power[0] = ZerothPower(x);
    if ((which & 2u) != 0) p.power[1] = SmallPower(x, x, 1);
    if ((which & 4u) != 0) p.power[2] = SmallPower(x * x, x, 2);
    if ((which & 8u) != 0) p.power[3] = SmallPower(x * x * x, x, 3);
    return p;
}

double PowerOfX(double x, const PowersOfX& powers, const PreparedFunction& f, std::size_t j) {
    const PowerKind kind = f.powers[j];
    return kind == PowerKind::ByLogarithms
               ? PowerByLogarithms(x, f.slot.expNum[j], f.slot.expDen[j])
               : powers.power[static_cast<std::size_t>(kind)];
}

double Logarithm(double y, double b) {
    if (!IsSixByteRange(y) || !IsSixByteRange(b) || y <= 0 || b <= 0 || b == 1) {
        return kNone;
    }
    return RoundedToSixBytes(std::log(y) / std::log(b));
}

// Each form has its steps inlined (flatten), down to the logarithms of a
// power and the midpoints, which stay out of line.
[[gnu::flatten]] double PolynomialValue(double x, const PreparedFunction& f) {
    const PowersOfX powers = TakePowersOfX(x, f.powersOfX);
    double s = f.slot.coef[0];
    for (std::size_t i = 1; i <= 5; ++i) {
        // A zero coefficient still takes its power: 0 * x^(1/2) has no value for x < 0.
        const double power = PowerOfX(x, powers, f, i);
        if ((f.zeroTerms >> i & 1u) != 0) {
            // The term is +0, or none with its power; s a six-byte real
            // (never -0) or none, so s + 0 is s itself, rounded or not.
            s += 0.0 * power;
        } else {
            s = SixByteSum(s, CoefficientTimes(f, i, power));
        }
    }
    if (IsNone(s)) {
        return kNone;
    }
    return SlotPowerOfStored(s, f, 0);
}

[[gnu::flatten]] double ProductValue(double x, const PreparedFunction& f) {
    const PowersOfX powers = TakePowersOfX(x, f.powersOfX);
    const auto binomial = [&](std::size_t i, std::size_t k, std::size_t m) {
        const double base = SixByteSum(CoefficientTimes(f, i, PowerOfX(x, powers, f, i)),
                                       f.slot.coef[k]);
        return IsNone(base) ? kNone : SlotPowerOfStored(base, f, m);
    };
    // (c1 x^p1 + c2)^p2 (c3 x^p3 + c4)^p4 (c5 x^p5 + c6)^p6, all to the p7.
    const double all = SixByteProduct(SixByteProduct(binomial(1, 2, 2), binomial(3, 4, 4)),
                                      binomial(5, 6, 6));
    if (IsNone(all)) {
        return kNone;
    }
    return SlotPowerOfStored(all, f, 7);
}

// {c1 + c2 v}^p, the outer step of the last three forms.
double OuterPower(double v, const PreparedFunction& f, std::size_t p) {
    if (IsNone(v)) {
        return kNone;
    }
    const double w = SixByteSum(CoefficientTimes(f, 2, v), f.slot.coef[1]);
    if (IsNone(w)) {
        return kNone;
    }
    return SlotPowerOfStored(w, f, p);
}

[[gnu::flatten]] double TrigValue(double x, const PreparedFunction& f) {
    const double u = ShiftedTerm(x, f, 3, 4, 2);
    if (IsNone(u)) {
        return kNone;
    }
    // A sine or cosine always has a six-byte value.
    const double sine = RoundedToSixBytes(std::sin(u));
    const double cosine = RoundedToSixBytes(std::cos(u));
    double base = kNone;
    switch (f.trig) {
        case TrigName::Sin: base = sine; break;
        case TrigName::Cos: base = cosine; break;
        case TrigName::Tan:
            if (cosine != 0) base = SixByteQuotient(sine, cosine);
            break;
        case TrigName::Ctn:
            if (sine != 0) base = SixByteQuotient(cosine, sine);
            break;
        case TrigName::None: break;
    }
    if (IsNone(base)) {
        return kNone;
    }
    return OuterPower(SlotPowerOfStored(base, f, 1), f, 3);
}

[[gnu::flatten]] double ExponentialValue(double x, const PreparedFunction& f) {
    const double u = ShiftedTerm(x, f, 3, 4, 1);
    if (IsNone(u)) {
        return kNone;
    }
    // The exponent changes with x, so its kind is found here.
    return OuterPower(Power(f.slot.coef[0], u, 1), f, 2);
}

[[gnu::flatten]] double LogarithmicValue(double x, const PreparedFunction& f) {
    const double u = ShiftedTerm(x, f, 3, 4, 1);
    if (IsNone(u) || u <= 0) {
        return kNone;
    }
    return OuterPower(Logarithm(u, f.slot.coef[0]), f, 2);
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

PreparedFunction Prepared(int form, TrigName trig, const SlotArrays& slot) {
    PreparedFunction f;
    f.form = form;
    f.trig = trig;
    f.slot = slot;
    for (std::size_t k = 0; k < 10; ++k) {
        f.powers[k] = KindOf(slot.expNum[k], slot.expDen[k]);
        // A power of two in the six-byte range: no fraction bits, exponent 2^-128 .. 2^126.
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(slot.coef[k]);
        const std::uint64_t biased = (bits >> 52) & 0x7FF;
        if ((bits & ((std::uint64_t{1} << 52) - 1)) == 0 && biased - (1023 - 128) < 255) {
            f.scalings |= static_cast<std::uint16_t>(1u << k);
        }
    }
    const auto takesFromX = [&f](std::size_t j) {
        if (f.powers[j] != PowerKind::ByLogarithms) {
            f.powersOfX |= static_cast<std::uint8_t>(1u << static_cast<unsigned>(f.powers[j]));
        }
    };
    if (form == PolynomialForm) {
        for (std::size_t j = 1; j <= 5; ++j) takesFromX(j);
        // A zero term leaves s as it is only where s is a six-byte real from
        // the start: so it is in any set read from a record.
        const double c0 = slot.coef[0];
        if (std::bit_cast<std::uint64_t>(ToDouble(ToReal48(c0))) ==
            std::bit_cast<std::uint64_t>(c0)) {
            for (std::size_t i = 1; i <= 5; ++i) {
                if (slot.coef[i] == 0) f.zeroTerms |= static_cast<std::uint16_t>(1u << i);
            }
        }
    }
    if (form == ProductForm) {
        for (const std::size_t j : {1, 3, 5}) takesFromX(j);
    }
    return f;
}

double FunctionValue(double x, const PreparedFunction& f) {
    switch (f.form) {
        case PolynomialForm: return PolynomialValue(x, f);
        case ProductForm: return ProductValue(x, f);
        case TrigForm: return TrigValue(x, f);
        case ExponentialForm: return ExponentialValue(x, f);
        case LogarithmicForm: return LogarithmicValue(x, f);
        default: return kNone;
    }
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
        case HFPlusG: return SixByteSum(f, g);
        case HFMinusG: return SixByteSum(f, -g);
        case HGMinusF: return SixByteSum(g, -f);
        case HFTimesG: return SixByteProduct(f, g);
        case HFOverG: return g == 0 ? kNone : SixByteQuotient(f, g);
        case HGOverF: return f == 0 ? kNone : SixByteQuotient(g, f);
        case HFOfG: return FunctionValue(g, curve.f);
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
    return ToValue(Term(x, Prepared(0, TrigName::None, slot), i, j));
}

Value ShiftedPowerTerm(double x, const SlotArrays& slot, std::size_t i, std::size_t k,
                       std::size_t j) {
    return ToValue(ShiftedTerm(x, Prepared(0, TrigName::None, slot), i, k, j));
}

Value BinomialPower(double x, const SlotArrays& slot, std::size_t i, std::size_t k, std::size_t j,
                    std::size_t m) {
    return ToValue(Binomial(x, Prepared(0, TrigName::None, slot), i, k, j, m));
}

Value LogBase(double y, double b) { return ToValue(Logarithm(y, b)); }

Value EvaluateForm(int form, double x, const SlotArrays& slot, std::string_view trigName) {
    return ToValue(FunctionValue(x, Prepared(form, TrigNameFrom(trigName), slot)));
}

PreparedFunction PrepareFunction(const FunctionSet& set, Function which) {
    const int form = FormOf(set, which);
    return Prepared(form, TrigNameFrom(TrigNameOf(set, which)),
                    IsFormKind(form) ? LoadSlotArrays(set, which, form) : SlotArrays{});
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

/*
 * Samples the drawn curves across the plot's x window, picks out stretches where a curve seems to
 * cross zero, turn or meet another, and narrows each to six-byte precision. FindPointsOfInterest
 * drives this: one shared list of x, one row of values per curve, candidates from comparing
 * neighbouring samples, then RefineChange or RefineExtremum, which may reject a candidate as a
 * pole, jump or gap. Where F and G meet is found as a root of a further curve, F less G. Bisection
 * for roots and the stepping functions work on whole-number keys that put the six-byte reals in
 * order. The text functions at the end turn a finished point into words, using its xLow and xHigh
 * to decide how many digits to show.
 */
#include "plot/points_of_interest.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "model/evaluation.hpp"
#include "model/real48.hpp"

namespace plot {
namespace {

using model::Function;
using model::ToDouble;

// Sixteen samples a pixel column: a curve that turns within a column is
// still seen turning, and the search costs a few milliseconds.
constexpr int kSamplesPerColumn = 16;
// Bounds the work for a wide or odd frame: 4096 columns of 16 samples make 65536 steps across the
// window for each curve.
constexpr int kMostColumns = 4096;
// A stop for both refinement loops. Keys span less than 2^48, so bisection ends after some 48
// halvings, long before this.
constexpr int kMostSteps = 400;

// The six-byte reals in order, as whole numbers: the exponent byte above
// the 39 bits of the fraction, negated for a negative real. Every key of
// magnitude below 2^39 stands for zero.
constexpr std::int64_t kZeroBand = std::int64_t{1} << model::real48_bits::kFractionBits;
// Exponent byte 255 with every fraction bit set. A larger magnitude would no longer fit the
// exponent byte.
constexpr std::int64_t kLargestKey = 256 * kZeroBand - 1;

// Rounds to a six-byte real first, so doubles that round alike share a key. Exponent byte 130 with
// fraction 5 gives 130 * 2^39 + 5, and adding 1 gives the next real, also where the fraction
// overflows into the exponent.
std::int64_t OrderKey(double value) {
    const model::Real48 real = model::ToReal48(model::NearestSixByte(value));
    // An exponent byte of 0 means zero in this format, whatever the other bytes hold.
    if (real.bytes[0] == 0) return 0;
    std::uint64_t fraction = real.bytes[5] & 0x7Fu;
    for (int i = 4; i >= 1; --i) fraction = fraction << 8 | real.bytes[static_cast<std::size_t>(i)];
    const auto key = static_cast<std::int64_t>(std::uint64_t{real.bytes[0]} << 39 | fraction);
    return (real.bytes[5] & 0x80u) != 0 ? -key : key;
}

// The inverse of OrderKey. Keys inside the zero band give 0, and those past the largest real are
// held at it, so stepping on from the largest real stays there.
double FromOrderKey(std::int64_t key) {
    if (key > -kZeroBand && key < kZeroBand) return 0;
    const auto magnitude = static_cast<std::uint64_t>(std::min(key < 0 ? -key : key, kLargestKey));
    model::Real48 real;
    real.bytes[0] = static_cast<std::uint8_t>(magnitude >> 39);
    for (std::size_t i = 1; i <= 5; ++i)
        real.bytes[i] = static_cast<std::uint8_t>(magnitude >> (8 * (i - 1)));
    // The shift left the exponent's lowest bit in the top bit of this byte; the sign belongs
    // there, so the bit is cleared and set anew.
    real.bytes[5] = static_cast<std::uint8_t>((real.bytes[5] & 0x7Fu) | (key < 0 ? 0x80u : 0u));
    return ToDouble(real);
}

// One curve searched: F, G or H, or F less G for where they meet.
struct Curve {
    InterestCurve name;
    model::PreparedCurve f;
    model::PreparedCurve g;  // only for F less G
};

// Undefined wherever either curve is undefined, so F less G has a gap where F or G has one. For a
// single curve g is never evaluated.
model::Value ValueAt(const Curve& curve, double x) {
    const model::Value f = model::EvaluateCurve(x, curve.f);
    if (curve.name != InterestCurve::FAndG || !f) return f;
    const model::Value g = model::EvaluateCurve(x, curve.g);
    if (!g) return model::UndefinedValue;
    return *f - *g;
}

// What the samples suggest, before it is looked at closely: samples lo and
// hi around a change of sign, or the run of equal samples first..last with
// both neighbours below (maximum) or above (minimum).
struct Candidate {
    InterestKind kind;
    // Points into the vector of curves in FindPointsOfInterest, which must not reallocate while
    // candidates exist.
    const Curve* curve;
    // Indices into the shared sample x. For a root, first == last means the sample itself is zero.
    std::size_t first, last;
};

// Starts with xLow and xHigh both at x, as for an exact zero; the refiners widen them when the
// place is less certain.
PointOfInterest PointAt(InterestKind kind, const Curve& curve, double x, double y) {
    return {kind, curve.name, x, y, x, x};
}

// Bisection on the six-byte reals between two samples of opposite sign.
// The values must shrink toward the change: across a pole or a jump they
// grow or stay, and across a gap there is none to take.
std::optional<PointOfInterest> RefineChange(InterestKind kind, const Curve& curve, double a,
                                            double fa, double b, double fb) {
    // Halving keys rather than x halves the count of six-byte reals left, so a root close to 0 is
    // reached as quickly as one far from it.
    std::int64_t lo = OrderKey(a), hi = OrderKey(b);
    double xLo = a, xHi = b;
    // The larger of the two starting magnitudes, which the final pair has to beat. A jump from -1
    // to 1 still has 1 at the end and is dropped; a continuous crossing shrinks toward 0.
    const double before = std::max(std::fabs(fa), std::fabs(fb));
    for (int step = 0; step < kMostSteps; ++step) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        const double x = FromOrderKey(mid);
        if (x == xLo || x == xHi) break;  // neighbours: nothing lies between
        const model::Value value = ValueAt(curve, x);
        if (!value) return std::nullopt;
        if (*value == 0) return PointAt(kind, curve, x, 0);
        // Zero has already returned, so the sign alone picks the side. fa keeps its sign
        // throughout, and the change stays between xLo and xHi.
        if ((*value < 0) == (fa < 0)) {
            lo = mid;
            xLo = x;
            fa = *value;
        } else {
            hi = mid;
            xHi = x;
            fb = *value;
        }
    }
    if (!(std::max(std::fabs(fa), std::fabs(fb)) < before)) return std::nullopt;
    // No six-byte x tried gave exactly 0, so the end with the smaller value stands for the root,
    // the lower one on a tie.
    const bool lowNearer = std::fabs(fa) <= std::fabs(fb);
    PointOfInterest point = PointAt(kind, curve, lowNearer ? xLo : xHi, lowNearer ? fa : fb);
    point.xLow = xLo;
    point.xHigh = xHi;
    return point;
}

// The value, turned so that the extremum looked for is a maximum; no value
// counts as the worst.
double Score(const Curve& curve, double x, double sign) {
    const model::Value value = ValueAt(curve, x);
    return value ? sign * *value : -std::numeric_limits<double>::infinity();
}

// From the extremum at `at` toward `end`: the farthest x whose score the
// six-byte values no longer tell from the best.
double FlatTo(const Curve& curve, double at, double end, double best, double sign) {
    // A few units in the last place of a six-byte value: for a best of 1, 4 * 2^-39 or about
    // 7.3e-12. For a best of 0 only scores of at least 0 pass.
    const double tolerance = 4 * std::ldexp(std::fabs(best), -model::real48_bits::kFractionBits);
    if (Score(curve, end, sign) >= best - tolerance) return end;
    double inside = at, outside = end;
    // Bisects between a point that passes and one that fails, in either direction, since end may
    // lie left or right of at. It takes the score to fall away once on the way.
    for (int step = 0; step < 60; ++step) {
        const double middle = model::NearestSixByte((inside + outside) / 2);
        if (middle == inside || middle == outside) break;
        (Score(curve, middle, sign) >= best - tolerance ? inside : outside) = middle;
    }
    return inside;
}

// Golden-section search between the samples around the run, on six-byte x.
// A true extremum lies near the best sample: a value found far beyond the
// samples' own differences is a pole's edge.
std::optional<PointOfInterest> RefineExtremum(const Candidate& c, const std::vector<double>& xs,
                                              const std::vector<model::Value>& values) {
    // Relies on AddExtremumCandidates: the run has a defined sample on both sides, so first - 1
    // and last + 1 are valid indices with values.
    const Curve& curve = *c.curve;
    const double sign = c.kind == InterestKind::Maximum ? 1 : -1;
    const double sample = sign * *values[c.first];
    // The larger difference between the run and its two neighbours, the yardstick for the pole
    // test below.
    const double rise = std::max(std::fabs(*values[c.first] - *values[c.first - 1]),
                                 std::fabs(*values[c.last + 1] - *values[c.last]));
    double a = xs[c.first - 1], b = xs[c.last + 1];
    // Starting from the middle of the run means the result is never worse than the sample that
    // suggested it.
    double bestX = xs[(c.first + c.last) / 2], best = sample;
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double x1 = model::NearestSixByte(b - ratio * (b - a));
    double x2 = model::NearestSixByte(a + ratio * (b - a));
    double s1 = Score(curve, x1, sign), s2 = Score(curve, x2, sign);
    // Rounding x1 and x2 to six-byte reals makes them meet each other or an end once the bracket
    // is a few reals wide; the strict order then fails and ends the search.
    for (int step = 0; step < kMostSteps && a < x1 && x1 < x2 && x2 < b; ++step) {
        for (const auto& [x, score] : {std::pair{x1, s1}, std::pair{x2, s2}}) {
            if (score > best) {
                best = score;
                bestX = x;
            }
        }
        // The kept inner point already sits at the golden ratio of the smaller bracket, so each
        // step costs one new evaluation.
        if (s1 >= s2) {
            b = x2;
            x2 = x1;
            s2 = s1;
            x1 = model::NearestSixByte(b - ratio * (b - a));
            s1 = Score(curve, x1, sign);
        } else {
            a = x1;
            x1 = x2;
            s1 = s2;
            x2 = model::NearestSixByte(a + ratio * (b - a));
            s2 = Score(curve, x2, sign);
        }
    }
    // With samples 4, 5 and 4.5 the rise is 1, so a maximum up to 7 is accepted and one of 7.5 is
    // rejected.
    if (!std::isfinite(best) || best - sample > 2 * rise) return std::nullopt;
    PointOfInterest point = PointAt(c.kind, curve, bestX, sign * best);
    // Measured out to the samples beside the run, not to the narrowed bracket, since a flat top
    // can reach past the latter.
    point.xLow = FlatTo(curve, bestX, xs[c.first - 1], best, sign);
    point.xHigh = FlatTo(curve, bestX, xs[c.last + 1], best, sign);
    return point;
}

// The window's x, six-byte reals from xMin to xMax, each once.
std::vector<double> SampleXs(double xMin, double xMax, int count) {
    // Strictly increasing. In a window holding fewer six-byte reals than count, several k round to
    // the same x and are kept once.
    std::vector<double> xs;
    xs.reserve(static_cast<std::size_t>(count) + 1);
    for (int k = 0; k <= count; ++k) {
        const double x = k == count ? xMax
                                    : model::NearestSixByte(xMin + (xMax - xMin) * k / count);
        if (xs.empty() || x > xs.back()) xs.push_back(x);
    }
    return xs;
}

// Isolated zeros and changes of sign; a stretch that lies on zero is no point.
void AddRootCandidates(InterestKind kind, const Curve& curve,
                       const std::vector<model::Value>& values, std::vector<Candidate>& out) {
    // Values -1, 0, 2 give one candidate at the 0; -1, 2 give the pair; 3, 0, 0, -2 give none. A
    // sign change needs both samples nonzero, so a zero sample is not counted twice.
    const std::size_t n = values.size();
    auto isZero = [&](std::size_t i) { return values[i] && *values[i] == 0; };
    for (std::size_t i = 0; i < n; ++i) {
        if (!values[i]) continue;
        if (isZero(i)) {
            if ((i == 0 || !isZero(i - 1)) && (i + 1 == n || !isZero(i + 1)))
                out.push_back({kind, &curve, i, i});
            continue;
        }
        if (i + 1 < n && values[i + 1] && *values[i + 1] != 0 &&
            (*values[i] < 0) != (*values[i + 1] < 0)) {
            out.push_back({kind, &curve, i, i + 1});
        }
    }
}

// Treats a run of equal samples as one: 1, 3, 3, 2 gives one maximum over the two 3s, while 1, 2,
// 2, 3 gives none. The window's end samples and runs touching an undefined sample are never
// extrema, for lack of a neighbour to compare with.
void AddExtremumCandidates(const Curve& curve, const std::vector<model::Value>& values,
                           std::vector<Candidate>& out) {
    const std::size_t n = values.size();
    for (std::size_t first = 1; first + 1 < n;) {
        if (!values[first] || !values[first - 1]) {
            ++first;
            continue;
        }
        std::size_t last = first;
        while (last + 1 < n && values[last + 1] && *values[last + 1] == *values[first]) ++last;
        if (last + 1 < n && values[last + 1]) {
            const double v = *values[first];
            if (*values[first - 1] < v && *values[last + 1] < v)
                out.push_back({InterestKind::Maximum, &curve, first, last});
            if (*values[first - 1] > v && *values[last + 1] > v)
                out.push_back({InterestKind::Minimum, &curve, first, last});
        }
        first = last + 1;
    }
}

InterestCurve NameOf(Function which) {
    switch (which) {
        case Function::F: return InterestCurve::F;
        case Function::G: return InterestCurve::G;
        case Function::H: return InterestCurve::H;
    }
    return InterestCurve::F;
}

// A window 10 units wide at 50 pixels a unit gives 500 columns and 8000 steps. Clamping comes
// before the cast, so a huge scale can't overflow the int.
int SampleCount(const model::CalibrationRecord& frame, double xMin, double xMax) {
    const double columns = std::fabs(model::MappingOf(frame).scaleX * (xMax - xMin));
    const int whole = std::isfinite(columns) ? static_cast<int>(std::clamp(std::ceil(columns), 1.0,
                                                                           1.0 * kMostColumns))
                                             : kMostColumns;
    return whole * kSamplesPerColumn;
}

// Ties in x are settled by curve and then kind, which fixes the order: where a curve touches zero
// at its maximum, the root comes before the maximum.
bool Before(const PointOfInterest& p, const PointOfInterest& q) {
    if (p.x != q.x) return p.x < q.x;
    if (p.curve != q.curve) return p.curve < q.curve;
    return p.kind < q.kind;
}

// The shortest decimal (%g) whose value lies from low to high; for a single
// six-byte real, the shortest that reads back as it.
std::string ShortestWithin(double x, double low, double high) {
    char text[40];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, x);
        const double read = std::strtod(text, nullptr);
        // A range lets x = 0.5000000001 between 0.4999 and 0.5001 print as 0.5. For a single real
        // the text is rounded to six bytes before comparing, as a short decimal is rarely that
        // real exactly.
        if (low == high ? model::NearestSixByte(read) == x : (low <= read && read <= high))
            return text;
    }
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

std::string SixByteText(double value) { return ShortestWithin(value, value, value); }

}  // namespace

std::string PointXText(const PointOfInterest& p) { return ShortestWithin(p.x, p.xLow, p.xHigh); }

std::string PointSentence(const PointOfInterest& p) {
    const std::string curve = CurveName(p.curve) + "(x)";
    const std::string x = PointXText(p);
    switch (p.kind) {
        case InterestKind::Root:
            // "= 0" is kept for a value of exactly 0; otherwise the sign changes between two
            // neighbouring x and the sentence says only that it crosses.
            if (p.y == 0) return curve + " = 0 at x = " + x;
            return curve + " crosses 0 at x = " + x;
        case InterestKind::Minimum:
        case InterestKind::Maximum:
            return curve + " has a " + KindName(p.kind) + " at x = " + x + ", where " + curve +
                   " = " + SixByteText(p.y);
        case InterestKind::Crossing:
            return "F(x) = G(x) at x = " + x + ", where both are " + SixByteText(p.y);
    }
    return "";
}

double NextSixByte(double value) {
    // From 0 a step of 1 would stay in the zero band, so it takes the whole band to reach the
    // smallest real. From the smallest negative real, adding 1 lands in the band and gives 0.
    return FromOrderKey(OrderKey(value) + (value == 0 ? kZeroBand : 1));
}

double PreviousSixByte(double value) {
    return FromOrderKey(OrderKey(value) - (value == 0 ? kZeroBand : 1));
}

PointsOfInterest FindPointsOfInterest(const model::CalibrationRecord& frame,
                                      const model::FunctionSet& set,
                                      std::span<const model::Function> drawn) {
    PointsOfInterest found;
    if (set.coordMode == 'P') {
        found.listing = InterestListing::Polar;
        return found;
    }
    const double xMin = ToDouble(set.xMin), xMax = ToDouble(set.xMax);
    if (set.coordMode != 'R' || !(xMin < xMax)) {
        found.listing = InterestListing::NoWindow;
        return found;
    }
    const std::vector<double> xs = SampleXs(xMin, xMax, SampleCount(frame, xMin, xMax));

    std::vector<Curve> curves;
    // Room for F less G as well, and every curve is added before the first candidate is taken, so
    // the candidates' pointers stay good.
    curves.reserve(drawn.size() + 1);
    for (const Function which : drawn)
        curves.push_back({NameOf(which), model::PrepareCurve(set, which), {}});
    const bool meet = std::find(drawn.begin(), drawn.end(), Function::F) != drawn.end() &&
                      std::find(drawn.begin(), drawn.end(), Function::G) != drawn.end();
    if (meet) {
        curves.push_back({InterestCurve::FAndG, model::PrepareCurve(set, Function::F),
                          model::PrepareCurve(set, Function::G)});
    }
    std::vector<std::vector<model::Value>> values(curves.size());
    std::vector<Candidate> candidates;
    for (std::size_t c = 0; c < curves.size(); ++c) {
        values[c].reserve(xs.size());
        for (const double x : xs) values[c].push_back(ValueAt(curves[c], x));
        // F less G is searched for zeros only; its turning points are not points of either curve.
        if (curves[c].name == InterestCurve::FAndG) {
            AddRootCandidates(InterestKind::Crossing, curves[c], values[c], candidates);
        } else {
            AddRootCandidates(InterestKind::Root, curves[c], values[c], candidates);
            AddExtremumCandidates(curves[c], values[c], candidates);
        }
    }
    // The curves share one list of x, so first compares across them. Going from left to right
    // means a full list holds the leftmost points of all curves, not just those of the first
    // curve.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const Candidate& p, const Candidate& q) { return p.first < q.first; });

    for (const Candidate& c : candidates) {
        if (found.points.size() == kMostPointsOfInterest) {
            found.cut = true;
            break;
        }
        const std::size_t index = static_cast<std::size_t>(&*c.curve - curves.data());
        const std::vector<model::Value>& v = values[index];
        std::optional<PointOfInterest> point;
        if (c.kind == InterestKind::Root || c.kind == InterestKind::Crossing) {
            point = c.first == c.last ? PointAt(c.kind, *c.curve, xs[c.first], 0)
                                      : RefineChange(c.kind, *c.curve, xs[c.first], *v[c.first],
                                                     xs[c.last], *v[c.last]);
        } else {
            point = RefineExtremum(c, xs, v);
        }
        if (!point) continue;
        if (c.kind == InterestKind::Crossing) {
            // Until here y is the difference F less G, near or at 0; readers of a crossing want
            // the height where the curves meet.
            point->y = model::EvaluateCurve(point->x, c.curve->f).value_or(0);
        }
        found.points.push_back(*point);
    }
    // Refining moves points within their samples, so the order of the candidates is not yet the
    // order of x.
    std::sort(found.points.begin(), found.points.end(), Before);
    return found;
}

std::string KindName(InterestKind kind) {
    switch (kind) {
        case InterestKind::Root: return "root";
        case InterestKind::Minimum: return "minimum";
        case InterestKind::Maximum: return "maximum";
        case InterestKind::Crossing: return "crossing";
    }
    return "";
}

std::string CurveName(InterestCurve curve) {
    switch (curve) {
        case InterestCurve::F: return "F";
        case InterestCurve::G: return "G";
        case InterestCurve::H: return "H";
        // Callers that append "(x)" have to word a crossing themselves, as PointSentence does.
        case InterestCurve::FAndG: return "F=G";
    }
    return "";
}

}  // namespace plot

#pragma once
// Where a finished rectangular plot's curves cross zero, turn, and meet: the
// points a student asks for, found from the six-byte evaluation the curves
// are drawn with, over the plot's x window. Every host and zqtool list the
// same points.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "model/calibration_record.hpp"
#include "model/function_set.hpp"

namespace plot {

enum class InterestKind { Root, Minimum, Maximum, Crossing };
// The curve a point lies on; a crossing lies on F and G both.
enum class InterestCurve { F, G, H, FAndG };

struct PointOfInterest {
    InterestKind kind = InterestKind::Root;
    InterestCurve curve = InterestCurve::F;
    double x = 0;  // a six-byte real
    double y = 0;  // the curve's value at x; F's for a crossing
    // Where it lies for certain: a root's or crossing's two neighbouring
    // six-byte x between which the sign changes (both x at a value of zero),
    // an extremum's x that its values no longer tell apart.
    double xLow = 0, xHigh = 0;
};

enum class InterestListing {
    Listed,
    Polar,     // a polar plot: none are looked for
    NoWindow,  // the x window is empty or upside down: nothing to look at
};

// More than this are not listed: a curve that oscillates fast has many.
constexpr std::size_t kMostPointsOfInterest = 200;

struct PointsOfInterest {
    InterestListing listing = InterestListing::Listed;
    std::vector<PointOfInterest> points;  // in order of x
    bool cut = false;                     // more were found than are listed
};

// The roots, interior minima and maxima of each drawn curve, and where F and
// G meet when both are drawn. The frame is the plot's; its pixel columns
// set how densely the window is sampled.
PointsOfInterest FindPointsOfInterest(const model::CalibrationRecord& frame,
                                      const model::FunctionSet& set,
                                      std::span<const model::Function> drawn);

// The point in a sentence a teacher reads ("F(x) = G(x) at x = 1.7284...,
// where both are 0.9875..."), x with the digits its place is known to.
std::string PointSentence(const PointOfInterest& point);
// Its x with those digits.
std::string PointXText(const PointOfInterest& point);

// "root", "minimum", "maximum", "crossing"; "F", "G", "H", "F=G".
std::string KindName(InterestKind kind);
std::string CurveName(InterestCurve curve);

// The six-byte reals one after the other: the next toward +infinity, and
// the one before. Zero's neighbours are the smallest six-byte reals.
double NextSixByte(double value);
double PreviousSixByte(double value);

}  // namespace plot

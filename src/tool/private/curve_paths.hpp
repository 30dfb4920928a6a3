#pragma once
// A curve as the plot draws it is a run of short pieces, each from the new
// sample back to the one before. A vector picture writes each unbroken
// stretch as one path instead, so that a dash pattern runs along the whole
// curve and the file holds one point a sample.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/drawing_recorder.hpp"
#include "platform/point.hpp"

namespace tool {

// Whether a colour is a curve's: by colour, as the picture keeps it.
using CurveColours = std::array<bool, 16>;

// The shapes that show on the page, in the order drawn, then the pixels no
// shape explains. A piece of a curve that later pieces cover completely
// stays when it lies between pieces of the same stretch that show: it
// joins them.
std::vector<platform::DrawnShape> ShownShapes(const std::vector<platform::DrawnShape>& recording,
                                              int page, const platform::Image& picture,
                                              const CurveColours& curves);

// The pieces' ends (from, to) joined where one piece ends where another
// starts, either way round: each stretch as its points in order. A stretch
// of one point is a piece of no length.
using Stretch = std::vector<platform::Point>;
struct Piece {
    platform::Point from, to;
};
std::vector<Stretch> JoinedStretches(const std::vector<Piece>& pieces);

// The stretch with the points left out that lie within `tolerance` of the
// line through the points kept on either side (Douglas and Peucker's
// simplification): where the plot samples densely, many points lie within a
// hair of one straight line, and a file need not carry them.
Stretch Simplified(const Stretch& stretch, double tolerance);

}  // namespace tool

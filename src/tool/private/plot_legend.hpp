#pragma once
// The legend under a plot on paper: each curve's line as it is drawn and its
// caption, powers raised and bases lowered, broken into rows that fit.
#include <cairo.h>

#include "platform/outcome.hpp"
#include "tool/private/vector_picture.hpp"

namespace tool {

// Breaks each legend caption into rows at its spaces, so that every word
// lies within the picture's width; a word longer than a row has a row of its
// own, narrowed to fit; or why cairo could not measure them.
platform::Outcome<> WrapLegend(PlotPicture& picture);

// How tall the legend is, in picture units; 0 without one.
double LegendHeight(const PlotPicture& picture);

// Draws the legend with its top-left corner at the origin.
void DrawLegend(cairo_t* cr, const PlotPicture& picture);

}  // namespace tool

#pragma once
// Colours for printing: how well a colour reads on white, and the palette a
// plot is printed in.
#include <array>

#include "platform/colour.hpp"

namespace tool {

using Palette = std::array<platform::Rgb, 16>;

// The contrast ratio of the colour against white, from 1 (white) to 21
// (black), by the relative luminance of sRGB.
double ContrastWithWhite(const platform::Rgb& rgb);

// The same hue, darkened until it stands at this contrast or more on white.
platform::Rgb ReadableOnWhite(const platform::Rgb& rgb, double contrast);

// A white page, the light-red reference (axes, grid and their labels) a
// grey at 4.5 to 1 against the page, every other ink at 7 to 1 or more.
Palette PaperPalette();

// The lines of the box, the grid and the ticks on paper in vectors: a light
// grey, lighter than every curve, for reference only.
platform::Rgb PaperReferenceLine();

}  // namespace tool

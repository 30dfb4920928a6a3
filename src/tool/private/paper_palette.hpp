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

// The same hue, darkened until it reads on white as well as body text does
// (a contrast of 4.5 or more).
platform::Rgb ReadableOnWhite(const platform::Rgb& rgb);

// A white page, the light-red reference (axes, grid and their labels) a
// grey, every colour of ink at 4.5 to 1 or more against the page.
Palette PaperPalette();

}  // namespace tool

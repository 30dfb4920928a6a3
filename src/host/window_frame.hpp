#pragma once
// The window's whole output drawn here rather than by an SDL renderer, for a
// window shown through SDL's window surface, which opens in a few
// milliseconds where a renderer first starts OpenGL: black, the picture
// stretched into its place exactly as screenshots stretch it, and boxes of
// text over it at whole multiples. No SDL here, so the tests can draw it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/window_picture.hpp"
#include "platform/display_adapter.hpp"

namespace host {

// A box of palette indices, drawn at scale output pixels per pixel.
struct OutputBox {
    PicturePlace place;  // in output pixels; pixels is place.width / scale wide
    int scale = 1;
    platform::Image pixels;
};

// Fills width x height 32-bit pixels, rows pitch pixels apart, with the
// colours given for the palette indices.
// colours, and so the blends of sharp scaling, are taken byte by byte.
void ComposeOutput(const platform::Image& picture, const PicturePlace& place,
                   PictureScaling scaling, const std::vector<OutputBox>& boxes,
                   const std::array<std::uint32_t, 16>& colours, std::uint32_t* pixels,
                   std::ptrdiff_t pitch, int width, int height);

}  // namespace host

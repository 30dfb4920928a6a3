#pragma once
// What the window shows of the display, and where: the picture with the text
// cursor, stretched to 4:3 as on the monitors of the day. No SDL here, so the
// screenshot and the tests share it.
#include <optional>

#include "platform/display_adapter.hpp"

namespace host {

// The shape of the picture on the screen.
constexpr int kPictureAspectWidth = 4;
constexpr int kPictureAspectHeight = 3;
// The 4:3 picture at its natural size, one display column per pixel.
constexpr int kPictureBaseWidth = 640;
constexpr int kPictureBaseHeight = 480;

// The display's image with the text-mode cursor drawn in, a steady underline
// in the cell's foreground colour.
platform::Image WindowPicture(const platform::DisplayAdapter& display);

struct PicturePlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PicturePlace&, const PicturePlace&) = default;
};

// A width and a height, in pixels.
struct Extent {
    int width = 0;
    int height = 0;
};

// A pixel of the display.
struct DisplayPixel {
    int x = 0;
    int y = 0;
};

// The 4:3 picture centred in an output of the given size, as large as fits
// (fullscreen too: a 1366 x 768 screen shows it 1024 x 768).
PicturePlace PlacePicture(int outputWidth, int outputHeight);

// How the display's pixels are scaled to the picture's place.
// Nearest: each output pixel takes the nearest display pixel, as
// screenshots do. Sharp: each display pixel enlarged a whole number of
// times, to at least the place's size, then scaled smoothly to it, so that
// no column or row is dropped and the rest stay even.
enum class PictureScaling { Nearest, Sharp };

// Fullscreen at a whole multiple of 640 x 480 shows the pixels as the
// window does; at any other size, sharply.
PictureScaling FullscreenScaling(const PicturePlace& place);

// The display pixel the window shows at an output pixel, as
// StretchedPicture picks it; none outside the picture.
std::optional<DisplayPixel> DisplayPixelAt(const PicturePlace& place, int outputX, int outputY);

// A 640 x 350 image stretched to width x height, each pixel taking the
// nearest display pixel.
platform::Image StretchedPicture(const platform::Image& image, int width, int height);

}  // namespace host

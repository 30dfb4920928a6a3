#pragma once
// What the user asked of SDL through its settings, and the window's first
// size.
#include <string>

namespace host {

// The driver that shows nothing (offscreen, dummy) which SDL fell back to
// without a display, unless SDL_VIDEODRIVER asked for it; else empty.
std::string UnaskedInvisibleDriver();

// Whether the user asked SDL for a renderer: by its name, or for the window
// surface to be put on one.
bool RendererAskedFor();

struct WindowSize {
    int width = 0;
    int height = 0;
};

// The largest 640 x 480 times a half-step scale that fits in about 80 % of
// the desktop, never below 640 x 480.
WindowSize OpeningSize();

}  // namespace host

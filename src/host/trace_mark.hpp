#pragma once
// The trace point's mark in the window: boxes drawn over the output, never
// into the picture, a snapshot or a saved picture. A cross around the
// point's display pixel, open in the middle so the curve shows through;
// where the curve has no value in the window, a dashed line down the
// point's column. No SDL here, so tests can place it.
#include <cstdint>
#include <vector>

#include "host/window_frame.hpp"
#include "host/window_picture.hpp"

namespace host {

constexpr std::uint8_t kTraceMarkColour = 15;

// For display pixel (x, y) of the picture placed at `picture` (y below 0:
// the column alone); none for an x off the display. Each box lies inside
// the picture.
std::vector<OutputBox> TraceMarkBoxes(int x, int y, const PicturePlace& picture);

}  // namespace host

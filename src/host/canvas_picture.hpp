#pragma once
// The picture as a web page's canvas takes it: one 32-bit word a pixel, red,
// green, blue and opaque in the order of their bytes in memory. Brought up to
// date row by row, only where the display's image changed since it was last,
// so that a picture that changed little costs little to turn and to put.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/display_adapter.hpp"

namespace host {

struct CanvasPicture {
    std::vector<std::uint32_t> words;  // kScreenWidth x kScreenHeight, row by row
    platform::Image turned;            // the palette indices the words show
    bool whole = false;                // false until the first image is turned
    // Two neighbouring pixels' words at once, by both indices in one byte.
    std::array<std::uint64_t, 256> pairs{};
};

// The rows that changed, from `top`, `count` of them; none when count is 0.
struct ChangedRows {
    int top = 0;
    int count = 0;
};

CanvasPicture MakeCanvasPicture();

// Turns the rows of `image` (palette indices, the low four bits counting)
// that differ from the last image turned; a first image is turned whole.
ChangedRows TurnChangedRows(CanvasPicture& picture, const platform::Image& image);

}  // namespace host

#pragma once
// What the start-up check of the graphics hardware found. The machine keeps
// it, so a new machine starts it afresh.
#include <cstdint>

namespace platform {

struct GraphicsGlobals {
    std::int16_t graphDriver = 0;
    std::int16_t maxX = 639;
    std::int16_t maxY = 349;
};

}  // namespace platform

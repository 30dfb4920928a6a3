#pragma once
// How a screen wants stroked graphics text to look.
#include <cstdint>

#include "model/calibration_record.hpp"

namespace graphics {

struct TextStyle {
    std::int16_t horizJustify = 1;  // 0 left, 1 centre, 2 right
    std::int16_t vertJustify = 1;   // 0 bottom, 1 centre, 2 top
    double sizeFactor = 1.4;        // relative to the font's design size
    std::int16_t colour = 14;
    std::int16_t font = 0;  // 0 bitmap, 1 triplex, 2 small, 3 sans-serif, 4 gothic
};

void InitTextStyle(TextStyle& style);
// Makes the style current for later text, its size scaled by the frame's
// box height.
void ApplyTextStyle(const model::CalibrationRecord& frame, const TextStyle& style);

}  // namespace graphics

/*
 * Fills in a default text style and hands a style to the graphics library, sized to fit a frame.
 */
#include "graphics/text_style.hpp"

#include <cmath>

#include "platform/graphics_drawing.hpp"
#include "platform/graphics_text.hpp"

namespace graphics {

void InitTextStyle(TextStyle& style) {
    style.horizJustify = 1;
    style.vertJustify = 1;
    style.sizeFactor = 1.4;
    style.colour = 14;
    style.font = 0;
}

void ApplyTextStyle(const model::CalibrationRecord& frame, const TextStyle& style) {
    platform::SetTextJustify(style.horizJustify, style.vertJustify);
    platform::SetColor(style.colour);
    // The standard frame's boxHeight is 15.3, so factor 1.4 gives 21.42 before ToPixel, and n over
    // 17 enlarges characters about 1.26 times.
    const int n = platform::ToPixel(style.sizeFactor * model::ToDouble(frame.boxHeight));
    platform::SetUserCharSize(n, 17, n, 17);
    platform::SetTextStyle(style.font, platform::kHorizontalDirection, platform::kUserCharSize);
}

}  // namespace graphics

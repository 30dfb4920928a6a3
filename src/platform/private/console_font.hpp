#pragma once
// The bitmap fonts: 8 x 14 for the text console, 8 x 8 for graphics font 0.
// Both are Debian console fonts (PSF) built into the program.
#include <cstdint>

namespace platform {

struct BitmapFont {
    int height = 0;                 // rows per glyph; every glyph is 8 wide
    const std::uint8_t* rows[256];  // for each character code, its rows
};

const BitmapFont& TextFont();      // 8 x 14
const BitmapFont& GraphicsFont();  // 8 x 8

}  // namespace platform

#include "platform/private/console_font.hpp"

#include <cstddef>
#include <stdexcept>
#include <vector>

extern const unsigned char font8x14[];
extern const std::size_t font8x14Size;
extern const unsigned char font8x8[];
extern const std::size_t font8x8Size;

namespace platform {
namespace {

// A PSF1 font: 4-byte header, 256 or 512 glyphs, then (with mode bit 1) a
// table of the Unicode code points each glyph shows, ended by 0xFFFF.
BitmapFont LoadPsf1(const unsigned char* data, std::size_t size) {
    if (size < 4 || data[0] != 0x36 || data[1] != 0x04) {
        throw std::runtime_error("console font is not a PSF1 font");
    }
    const int mode = data[2];
    const int height = data[3];
    const int glyphCount = (mode & 1) ? 512 : 256;
    const std::size_t glyphBytes = static_cast<std::size_t>(glyphCount) * height;
    if (height <= 0 || 4 + glyphBytes > size) {
        throw std::runtime_error("console font is truncated");
    }
    const unsigned char* glyphs = data + 4;

    // Character codes are read as Latin-1, which covers ASCII; a code the
    // font has no glyph for shows glyph 0.
    std::vector<int> glyphOf(256, -1);
    if (mode & 2) {
        std::size_t at = 4 + glyphBytes;
        for (int glyph = 0; glyph < glyphCount && at + 1 < size; ++glyph) {
            while (at + 1 < size) {
                const unsigned point = data[at] | (data[at + 1] << 8);
                at += 2;
                if (point == 0xFFFF) break;
                if (point == 0xFFFE) continue;
                if (point < 256 && glyphOf[point] < 0) glyphOf[point] = glyph;
            }
        }
    } else {
        for (int code = 0; code < 256; ++code) glyphOf[code] = code;
    }

    BitmapFont font;
    font.height = height;
    for (int code = 0; code < 256; ++code) {
        const int glyph = glyphOf[code] < 0 ? 0 : glyphOf[code];
        font.rows[code] = glyphs + static_cast<std::size_t>(glyph) * height;
    }
    return font;
}

}  // namespace

const BitmapFont& TextFont() {
    static const BitmapFont font = LoadPsf1(font8x14, font8x14Size);
    return font;
}

const BitmapFont& GraphicsFont() {
    static const BitmapFont font = LoadPsf1(font8x8, font8x8Size);
    return font;
}

}  // namespace platform

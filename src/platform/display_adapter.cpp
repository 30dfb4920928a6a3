/*
 * Keeps the text cells in one row-major array and turns the adapter's state into a picture of
 * palette indices. RenderImage copies the visual page in graphics mode; in text mode it has
 * DrawTextGlyph paint every cell into a fresh image.
 */
#include "platform/display_adapter.hpp"

#include "platform/private/console_font.hpp"

namespace platform {

// The indices are not checked. Both count from 0, so row 1, column 2 is cell 82.
TextCell& CellAt(DisplayAdapter& display, int row, int column) {
    return display.cells[row * kTextColumns + column];
}

const TextCell& CellAt(const DisplayAdapter& display, int row, int column) {
    return display.cells[row * kTextColumns + column];
}

void FillText(DisplayAdapter& display, std::uint8_t attribute) {
    for (TextCell& cell : display.cells) cell = TextCell{' ', attribute};
}

void DrawTextGlyph(Image& image, int x, int y, std::uint8_t character, int foreground,
                   int background) {
    const BitmapFont& font = TextFont();
    const std::uint8_t* rows = font.rows[character];
    for (int dy = 0; dy < font.height; ++dy) {
        const int py = y + dy;
        // Clipping pixel by pixel keeps a glyph that hangs over the right edge from wrapping onto
        // the next row.
        if (py < 0 || py >= kScreenHeight) continue;
        for (int dx = 0; dx < kCellWidth; ++dx) {
            const int px = x + dx;
            if (px < 0 || px >= kScreenWidth) continue;
            // Bit 7 is the leftmost pixel.
            const bool on = (rows[dy] >> (7 - dx)) & 1;
            if (on) {
                image[py * kScreenWidth + px] = static_cast<std::uint8_t>(foreground);
            } else if (background >= 0) {
                image[py * kScreenWidth + px] = static_cast<std::uint8_t>(background);
            }
        }
    }
}

Image RenderImage(const DisplayAdapter& display) {
    if (display.mode == DisplayMode::Graphics) {
        return display.pages[display.visualPage];
    }
    Image image(kScreenWidth * kScreenHeight, 0);
    for (int row = 0; row < kTextRows; ++row) {
        for (int column = 0; column < kTextColumns; ++column) {
            const TextCell& cell = CellAt(display, row, column);
            // Attribute 0x1E draws colour 14 on colour 1; bit 7 is masked off.
            DrawTextGlyph(image, column * kCellWidth, row * kCellHeight, cell.character,
                          cell.attribute & 0x0F, (cell.attribute >> 4) & 0x07);
        }
    }
    return image;
}

}  // namespace platform

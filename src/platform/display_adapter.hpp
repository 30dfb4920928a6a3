#pragma once
// The display adapter: what the monitor shows. Text mode is 80 x 25 cells of
// (character, attribute); graphics mode is two pages of 640 x 350 palette
// indices. Both render to one 640 x 350 image, a text cell being 8 x 14.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/colour.hpp"

namespace platform {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 350;
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;
constexpr int kPageCount = 2;

struct TextCell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0x07;  // foreground in bits 0-3, background in 4-6
};

enum class DisplayMode { Text, Graphics };

// One 640 x 350 picture of palette indices, row by row.
using Image = std::vector<std::uint8_t>;

struct DisplayAdapter {
    DisplayMode mode = DisplayMode::Text;
    std::array<TextCell, kTextColumns * kTextRows> cells{};
    int cursorRow = 0;     // from 0
    int cursorColumn = 0;  // from 0
    std::array<Image, kPageCount> pages{Image(kScreenWidth * kScreenHeight, 0),
                                        Image(kScreenWidth* kScreenHeight, 0)};
    int activePage = 0;
    int visualPage = 0;
};

TextCell& CellAt(DisplayAdapter& display, int row, int column);
const TextCell& CellAt(const DisplayAdapter& display, int row, int column);

// Every text cell a blank in the given attribute.
void FillText(DisplayAdapter& display, std::uint8_t attribute);

// The image the monitor shows now: the text cells in text mode, the visual
// page in graphics mode. The cursor is not part of it.
Image RenderImage(const DisplayAdapter& display);

// Draws one character of the 8 x 14 font into an image at pixel (x, y);
// background < 0 leaves the background pixels as they are.
void DrawTextGlyph(Image& image, int x, int y, std::uint8_t character, int foreground,
                   int background);

}  // namespace platform

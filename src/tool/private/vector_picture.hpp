#pragma once
// Picture files of a page, written with cairo at the screen's 4:3 shape: the
// recorded shapes as vectors (SVG, PDF), or the page's pixels as blocks (PNG).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/colour.hpp"
#include "platform/display_adapter.hpp"
#include "platform/drawing_recorder.hpp"
#include "tool/private/paper_palette.hpp"

namespace tool {

enum class VectorFormat { Svg, Pdf };

// The 640 x 350 pixel grid shown 640 x 480 units large: a screen pixel is
// 480 / 350 units tall, as on the monitors the screens were made for.
constexpr double kPictureWidth = 640;
constexpr double kPictureHeight = 480;

// Every shape painted in order in its palette colour: lines as one-pixel
// strokes between the points the drawing meant (pixel centres, or the real
// ends of letter strokes), pixels and rectangles as filled squares. A PDF
// also carries the title. The file's bytes; nothing when cairo failed.
std::optional<std::string> VectorPicture(const std::vector<platform::DrawnShape>& shapes,
                                         const Palette& palette, VectorFormat format,
                                         const std::string& title);

// The page at scale times 640 x 480 as a palette PNG: each screen pixel a
// block scale pixels wide, and each row of the picture shows the screen row nearest to it, so
// that 350 rows fill 480 (a block is about 1.37 times scale rows tall, some
// a row taller than others).
std::optional<std::string> BlockPicture(const platform::Image& page, const Palette& palette,
                                        int scale);

// The screen row shown at row y of a picture of this many rows.
int ScreenRowOf(int y, int rows);

}  // namespace tool

#pragma once
// The rasteriser: lines, pixels, rectangles and flood fill painted onto one
// picture of palette indices within a clip box. It knows no machine, no
// viewport and no current position; the drawing library is a thin layer that
// paints the active page through it.
#include <cstdint>
#include <span>

namespace platform {

// A picture of palette indices, row by row.
struct Canvas {
    std::span<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
};

// Absolute pixels, edges included; the painter also keeps to the canvas.
struct ClipBox {
    long long left = 0, top = 0, right = -1, bottom = -1;
};

// The whole canvas.
ClipBox WholeCanvas(const Canvas& canvas);

// An 8 x 8 fill pattern (bit 7 leftmost, rows top to bottom) in a colour on
// a background.
struct FillStyle {
    const std::uint8_t* rows = nullptr;  // 8 rows
    int colour = 15;
    int background = 0;
};

void PaintPixel(Canvas canvas, const ClipBox& clip, long long x, long long y, int colour);
// One pixel per step along the longer axis, the other coordinate rounded;
// only the steps inside the clip are visited, so far-away ends cost nothing.
// A thick line is three such lines side by side across its longer axis.
void PaintLine(Canvas canvas, const ClipBox& clip, long long x1, long long y1, long long x2,
               long long y2, int colour, bool thick);
// Every pixel of the rectangle (edges included) that lies in the clip.
void PaintRectangle(Canvas canvas, const ClipBox& clip, long long left, long long top,
                    long long right, long long bottom, int colour);
// Fills the 4-connected area around the seed that holds no pixel of the
// border colour; nothing when the seed is of the border colour or outside
// the clip. Iterative, so no area is too large.
void PaintFloodFill(Canvas canvas, const ClipBox& clip, long long seedX, long long seedY,
                    int border, const FillStyle& fill);
// One flood fill after another, each painted as PaintFloodFill paints it on
// the page the fills before it left. Where no fill paints the border colour
// the borders stay where they were, so the rows are split once for them all
// and an area filled again as it already is, is left as it is.
struct FloodSeed {
    long long x = 0, y = 0;
    FillStyle fill;
};
void PaintFloodFills(Canvas canvas, const ClipBox& clip, std::span<const FloodSeed> seeds,
                     int border);
int PixelAt(const Canvas& canvas, long long x, long long y);  // 0 outside the canvas

}  // namespace platform

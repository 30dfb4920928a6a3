#pragma once
// A row of short marks the same length side by side (an axis's ticks) as
// one dashed line across them: each dash is one mark, the line as wide as
// a mark is long. The same ink where it falls, in a few numbers a mark
// instead of a line's four.
#include <cairo.h>

#include <vector>

#include "platform/drawing_recorder.hpp"

namespace tool {

struct TickRow {
    bool upright = false;        // marks along y, side by side in x
    long long from = 0, to = 0;  // the marks' ends: rows when upright, else columns
    std::vector<long long> at;   // each mark's column (upright) or row, ascending
};

// The screen's lines that make rows of at least three marks, and the lines
// left; lines are pixel-rounded, one pixel across.
struct TickRows {
    std::vector<TickRow> rows;
    std::vector<const platform::DrawnShape*> others;
};
TickRows RowsOfTicks(const std::vector<const platform::DrawnShape*>& lines);

// Strokes the row, in the current user space of screen pixels, as its marks
// would be by a square-capped pen width units across in the space where a
// pixel is penRowHeight units tall (1: the pixels' own).
void StrokeTickRow(cairo_t* cr, const TickRow& row, double width, double penRowHeight);

}  // namespace tool

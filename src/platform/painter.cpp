#include "platform/painter.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace platform {
namespace {

// The clip cut to the canvas.
ClipBox Within(const Canvas& canvas, const ClipBox& clip) {
    return {std::max(clip.left, 0LL), std::max(clip.top, 0LL),
            std::min<long long>(clip.right, canvas.width - 1),
            std::min<long long>(clip.bottom, canvas.height - 1)};
}

bool Inside(const ClipBox& box, long long x, long long y) {
    return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
}

std::size_t At(const Canvas& canvas, long long x, long long y) {
    return static_cast<std::size_t>(y * canvas.width + x);
}

void Put(Canvas& canvas, const ClipBox& box, long long x, long long y, int colour) {
    if (Inside(box, x, y)) canvas.pixels[At(canvas, x, y)] = static_cast<std::uint8_t>(colour & 0x0F);
}

void RasterLine(Canvas& canvas, const ClipBox& box, long long x1, long long y1, long long x2,
                long long y2, int colour) {
    const bool alongX = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
    const long long major1 = alongX ? x1 : y1, major2 = alongX ? x2 : y2;
    const long long minor1 = alongX ? y1 : x1, minor2 = alongX ? y2 : x2;
    const long long majorLow = alongX ? box.left : box.top;
    const long long majorHigh = alongX ? box.right : box.bottom;
    const long long length = std::llabs(major2 - major1);
    const long long step = major2 >= major1 ? 1 : -1;
    const long long rise = minor2 - minor1;
    // Steps i with major1 + step * i within [majorLow, majorHigh].
    long long first = 0, last = length;
    if (step > 0) {
        first = std::max(first, majorLow - major1);
        last = std::min(last, majorHigh - major1);
    } else {
        first = std::max(first, major1 - majorHigh);
        last = std::min(last, major1 - majorLow);
    }
    for (long long i = first; i <= last; ++i) {
        long long offset = 0;
        if (length > 0) {
            offset = (2 * i * std::llabs(rise) + length) / (2 * length);
            if (rise < 0) offset = -offset;
        }
        const long long major = major1 + step * i;
        const long long minor = minor1 + offset;
        if (alongX) {
            Put(canvas, box, major, minor, colour);
        } else {
            Put(canvas, box, minor, major, colour);
        }
    }
}

}  // namespace

ClipBox WholeCanvas(const Canvas& canvas) { return {0, 0, canvas.width - 1, canvas.height - 1}; }

int PixelAt(const Canvas& canvas, long long x, long long y) {
    if (!Inside(WholeCanvas(canvas), x, y)) return 0;
    return canvas.pixels[At(canvas, x, y)];
}

void PaintPixel(Canvas canvas, const ClipBox& clip, long long x, long long y, int colour) {
    Put(canvas, Within(canvas, clip), x, y, colour);
}

void PaintLine(Canvas canvas, const ClipBox& clip, long long x1, long long y1, long long x2,
               long long y2, int colour, bool thick) {
    const ClipBox box = Within(canvas, clip);
    if (!thick) {
        RasterLine(canvas, box, x1, y1, x2, y2, colour);
        return;
    }
    const bool alongX = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
    for (long long d = -1; d <= 1; ++d) {
        if (alongX) {
            RasterLine(canvas, box, x1, y1 + d, x2, y2 + d, colour);
        } else {
            RasterLine(canvas, box, x1 + d, y1, x2 + d, y2, colour);
        }
    }
}

void PaintRectangle(Canvas canvas, const ClipBox& clip, long long left, long long top,
                    long long right, long long bottom, int colour) {
    const ClipBox box = Within(canvas, clip);
    const long long x0 = std::max(left, box.left), x1 = std::min(right, box.right);
    const auto value = static_cast<std::uint8_t>(colour & 0x0F);
    if (x0 > x1) return;
    for (long long y = std::max(top, box.top); y <= std::min(bottom, box.bottom); ++y) {
        std::fill(canvas.pixels.begin() + static_cast<std::ptrdiff_t>(At(canvas, x0, y)),
                  canvas.pixels.begin() + static_cast<std::ptrdiff_t>(At(canvas, x1, y)) + 1, value);
    }
}

void PaintFloodFill(Canvas canvas, const ClipBox& clip, long long seedX, long long seedY,
                    int border, const FillStyle& fill) {
    const ClipBox box = Within(canvas, clip);
    if (!Inside(box, seedX, seedY)) return;
    const auto borderColour = static_cast<std::uint8_t>(border & 0x0F);
    // One byte a pixel says whether the fill may enter it: 1 for the border
    // colour and for what it has filled, 0 for the rest. A row is set up when
    // the fill first reaches it, so a small fill (a petal) costs only its own
    // rows; whole runs are skipped with memchr. The title fills the screen.
    const long long width = canvas.width;
    std::uint8_t* const pixels = canvas.pixels.data();
    // Not cleared here: each row is, when the fill reaches it.
    const std::unique_ptr<std::uint8_t[]> closed(new std::uint8_t[canvas.pixels.size()]);
    std::vector<bool> rowReached(static_cast<std::size_t>(canvas.height), false);
    auto reach = [&](long long y) {
        if (rowReached[y]) return;
        const long long row = y * width;
        for (long long x = 0; x < width; ++x) {
            closed[row + x] = pixels[row + x] == borderColour ? 1 : 0;
        }
        rowReached[y] = true;
    };
    auto open = [&](long long at) { return closed[at] == 0; };
    const auto colour = static_cast<std::uint8_t>(fill.colour & 0x0F);
    const auto background = static_cast<std::uint8_t>(fill.background & 0x0F);
    reach(seedY);
    if (!open(seedY * width + seedX)) return;
    std::vector<std::pair<long long, long long>> pending{{seedX, seedY}};
    while (!pending.empty()) {
        const auto [sx, sy] = pending.back();
        pending.pop_back();
        const long long row = sy * width;
        if (!open(row + sx)) continue;  // rows are reached before they are pushed
        long long left = sx, right = sx;
        while (left > box.left && open(row + left - 1)) --left;
        while (right < box.right && open(row + right + 1)) ++right;
        std::fill(closed.get() + row + left, closed.get() + row + right + 1, std::uint8_t{1});
        const unsigned pattern = fill.rows != nullptr ? fill.rows[sy & 7] : 0;
        if (pattern == 0xFF || pattern == 0) {
            std::fill(pixels + row + left, pixels + row + right + 1, pattern != 0 ? colour : background);
        } else {
            for (long long px = left; px <= right; ++px) {
                pixels[row + px] = ((pattern >> (7 - (px & 7))) & 1) != 0 ? colour : background;
            }
        }
        // One seed for every run of open pixels above and below.
        for (const long long ny : {sy - 1, sy + 1}) {
            if (ny < box.top || ny > box.bottom) continue;
            reach(ny);
            const std::uint8_t* const next = closed.get() + ny * width;
            long long px = left;
            while (px <= right) {
                const void* found = std::memchr(next + px, 0, static_cast<std::size_t>(right - px + 1));
                if (found == nullptr) break;
                px = static_cast<const std::uint8_t*>(found) - next;
                pending.emplace_back(px, ny);
                while (px <= right && next[px] == 0) ++px;
            }
        }
    }
}

}  // namespace platform

#include "platform/painter.hpp"

#include <algorithm>
#include <cstdlib>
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
    border &= 0x0F;
    std::vector<bool> visited(canvas.pixels.size(), false);
    auto open = [&](long long px, long long py) {
        const std::size_t at = At(canvas, px, py);
        return !visited[at] && canvas.pixels[at] != border;
    };
    auto colourAt = [&](long long px, long long py) {
        const bool on = fill.rows != nullptr && ((fill.rows[py & 7] >> (7 - (px & 7))) & 1) != 0;
        return static_cast<std::uint8_t>((on ? fill.colour : fill.background) & 0x0F);
    };
    if (!open(seedX, seedY)) return;
    std::vector<std::pair<long long, long long>> pending{{seedX, seedY}};
    while (!pending.empty()) {
        const auto [sx, sy] = pending.back();
        pending.pop_back();
        if (!open(sx, sy)) continue;
        long long left = sx, right = sx;
        while (left > box.left && open(left - 1, sy)) --left;
        while (right < box.right && open(right + 1, sy)) ++right;
        for (long long px = left; px <= right; ++px) {
            const std::size_t at = At(canvas, px, sy);
            visited[at] = true;
            canvas.pixels[at] = colourAt(px, sy);
        }
        for (const long long ny : {sy - 1, sy + 1}) {
            if (ny < box.top || ny > box.bottom) continue;
            bool inRun = false;
            for (long long px = left; px <= right; ++px) {
                const bool isOpen = open(px, ny);
                if (isOpen && !inRun) pending.emplace_back(px, ny);
                inRun = isOpen;
            }
        }
    }
}

}  // namespace platform

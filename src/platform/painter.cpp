#include "platform/painter.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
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
    if (Inside(box, x, y))
        canvas.pixels[At(canvas, x, y)] = static_cast<std::uint8_t>(colour & 0x0F);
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
    if (first > last) return;
    // The minor offset at step i is (2 i |rise| + length) / (2 length), the
    // rounded |rise| i / length. |rise| <= length along the major axis, so
    // from one step to the next the numerator's rest grows by less than the
    // divisor once: it is carried, not divided again, pixel by pixel.
    const long long absRise = std::llabs(rise);
    const long long divisor = 2 * std::max(length, 1LL);
    const long long start = length > 0 ? 2 * first * absRise + length : 0;
    long long whole = start / divisor, rest = start % divisor;
    const long long growth = length > 0 ? 2 * absRise : 0;
    for (long long i = first; i <= last; ++i) {
        const long long offset = rise < 0 ? -whole : whole;
        const long long major = major1 + step * i;
        const long long minor = minor1 + offset;
        rest += growth;
        if (rest >= divisor) {
            rest -= divisor;
            ++whole;
        }
        if (alongX) {
            Put(canvas, box, major, minor, colour);
        } else {
            Put(canvas, box, minor, major, colour);
        }
    }
}

// An area is the set of a row's stretches of pixels not of the border colour,
// within the clip, joined to those above and below that they touch. Each row
// is split into its stretches once, the first time the fill looks at it and
// before it paints any of it, so what counts as border is what the page held
// when the fill began; the cost follows the rows and stretches reached, not
// the pixels, however often a large area is filled again.
struct Stretch {
    long long left = 0, right = 0;
    int area = -1;  // none yet
};

// Where a row's stretches lie in the list of all.
struct RowStretches {
    std::size_t first = 0, end = 0;
    bool split = false;
};

struct Stretches {
    std::vector<Stretch> all;
    std::vector<RowStretches> rows;
};

RowStretches StretchesOfRow(Stretches& stretches, const Canvas& canvas, const ClipBox& box,
                            std::uint8_t border, long long y) {
    RowStretches& row = stretches.rows[static_cast<std::size_t>(y)];
    if (row.split) return row;
    const std::uint8_t* const pixels = canvas.pixels.data() + At(canvas, 0, y);
    row.first = stretches.all.size();
    for (long long x = box.left; x <= box.right;) {
        const void* found = std::memchr(pixels + x, border,
                                        static_cast<std::size_t>(box.right - x + 1));
        const long long end = found != nullptr ? static_cast<const std::uint8_t*>(found) - pixels
                                               : box.right + 1;
        if (end > x) stretches.all.push_back(Stretch{x, end - 1});
        x = end + 1;
    }
    row.end = stretches.all.size();
    row.split = true;
    return row;
}

// The first of the row's stretches that does not end before x.
std::size_t FirstEndingFrom(const Stretches& stretches, const RowStretches& row, long long x) {
    const auto begin = stretches.all.begin() + static_cast<std::ptrdiff_t>(row.first);
    const auto end = stretches.all.begin() + static_cast<std::ptrdiff_t>(row.end);
    return static_cast<std::size_t>(
        std::partition_point(begin, end, [&](const Stretch& s) { return s.right < x; }) -
        stretches.all.begin());
}

bool SameFill(const FillStyle& a, const FillStyle& b) {
    return a.rows == b.rows && (a.colour & 0x0F) == (b.colour & 0x0F) &&
           (a.background & 0x0F) == (b.background & 0x0F);
}

void PaintStretch(Canvas& canvas, long long y, long long left, long long right,
                  const FillStyle& fill) {
    std::uint8_t* const row = canvas.pixels.data() + At(canvas, 0, y);
    const auto colour = static_cast<std::uint8_t>(fill.colour & 0x0F);
    const auto background = static_cast<std::uint8_t>(fill.background & 0x0F);
    const unsigned pattern = fill.rows != nullptr ? fill.rows[y & 7] : 0;
    if (pattern == 0xFF || pattern == 0) {
        std::fill(row + left, row + right + 1, pattern != 0 ? colour : background);
        return;
    }
    for (long long x = left; x <= right; ++x) {
        row[x] = ((pattern >> (7 - (x & 7))) & 1) != 0 ? colour : background;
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
                  canvas.pixels.begin() + static_cast<std::ptrdiff_t>(At(canvas, x1, y)) + 1,
                  value);
    }
}

void PaintFloodFill(Canvas canvas, const ClipBox& clip, long long seedX, long long seedY,
                    int border, const FillStyle& fill) {
    const FloodSeed seed{seedX, seedY, fill};
    PaintFloodFills(canvas, clip, std::span<const FloodSeed>(&seed, 1), border);
}

void PaintFloodFills(Canvas canvas, const ClipBox& clip, std::span<const FloodSeed> seeds,
                     int border) {
    const auto borderColour = static_cast<std::uint8_t>(border & 0x0F);
    // A fill in the border colour moves the borders the next fill meets.
    const bool movesBorders = std::any_of(seeds.begin(), seeds.end(), [&](const FloodSeed& seed) {
        return (seed.fill.colour & 0x0F) == borderColour ||
               (seed.fill.background & 0x0F) == borderColour;
    });
    if (movesBorders && seeds.size() > 1) {
        for (const FloodSeed& seed : seeds) PaintFloodFills(canvas, clip, {&seed, 1}, border);
        return;
    }
    const ClipBox box = Within(canvas, clip);
    Stretches stretches;
    stretches.all.reserve(1024);
    stretches.rows.resize(static_cast<std::size_t>(canvas.height));
    // Each area found: its stretches (row and place in the list), and the
    // fill it was last painted with.
    struct Area {
        std::vector<std::pair<long long, std::size_t>> stretches;
        std::optional<FillStyle> painted;
    };
    std::vector<Area> areas;
    for (const FloodSeed& seed : seeds) {
        if (!Inside(box, seed.x, seed.y)) continue;
        const RowStretches seedRow = StretchesOfRow(stretches, canvas, box, borderColour, seed.y);
        const std::size_t first = FirstEndingFrom(stretches, seedRow, seed.x);
        if (first == seedRow.end || stretches.all[first].left > seed.x) continue;  // on the border
        if (stretches.all[first].area < 0) {
            const int id = static_cast<int>(areas.size());
            Area& area = areas.emplace_back();
            stretches.all[first].area = id;
            area.stretches.emplace_back(seed.y, first);
            // Every stretch above and below one of the area that shares a
            // column with it: the fill is four-connected, corners do not join.
            for (std::size_t next = 0; next < area.stretches.size(); ++next) {
                const auto [y, index] = area.stretches[next];
                const long long left = stretches.all[index].left,
                                right = stretches.all[index].right;
                for (const long long ny : {y - 1, y + 1}) {
                    if (ny < box.top || ny > box.bottom) continue;
                    const RowStretches row = StretchesOfRow(stretches, canvas, box, borderColour,
                                                            ny);
                    for (std::size_t i = FirstEndingFrom(stretches, row, left);
                         i < row.end && stretches.all[i].left <= right; ++i) {
                        if (stretches.all[i].area >= 0) continue;
                        stretches.all[i].area = id;
                        area.stretches.emplace_back(ny, i);
                    }
                }
            }
        }
        Area& area = areas[static_cast<std::size_t>(stretches.all[first].area)];
        // Painted as it was, the area would not change.
        if (area.painted && SameFill(*area.painted, seed.fill)) continue;
        for (const auto& [y, index] : area.stretches) {
            PaintStretch(canvas, y, stretches.all[index].left, stretches.all[index].right,
                         seed.fill);
        }
        area.painted = seed.fill;
    }
}

}  // namespace platform

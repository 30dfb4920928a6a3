/*
 * Draws a window's output into a buffer of 32-bit pixels in layers: the background colour over the
 * whole output, the display picture scaled into its place, then the boxes of text on top in the
 * order given. The picture takes one of two paths. Nearest-neighbour either looks up a display row
 * or repeats the output row above; the sharp path works out two taps for each output column and
 * row and blends up to four display pixels. Both clip to the output but measure from the picture's
 * own origin, so a picture partly off the edge still lines up.
 */
#include "host/window_frame.hpp"

#include <algorithm>
#include <cstring>

namespace host {
namespace {

// One output column's (or row's) place in the display: the two display
// pixels it lies between, and the second one's weight out of 256.
struct Tap {
    int first;
    int second;
    std::uint32_t weight;
};

// The display's size enlarged a whole number of times to at least the
// output's, nearest-neighbour; then each output pixel's centre, taken in the
// enlarged picture, blends the two enlarged pixels it falls between. Within a
// display pixel's enlarged block there is nothing to blend, so only the
// output pixels at the boundaries between display pixels are blends.
std::vector<Tap> SharpTaps(int source, int output, int from, int to, int origin) {
    // Rounded up, so that the enlarged picture is at least as large as the output and the pixel
    // index below stays inside it. For 640 pixels shown on 1000, factor is 2 and enlarged is 1280.
    // Output pixel 1 then has position 3 * 1280 - 1000 = 2840, which is enlarged pixel 1 with rest
    // 840: it falls between display pixels 0 and 1, with weight 840 * 256 / 2000 = 107.
    const int factor = (output + source - 1) / source;
    const long long enlarged = static_cast<long long>(source) * factor;
    std::vector<Tap> taps;
    taps.reserve(static_cast<std::size_t>(to - from));
    for (int at = from; at < to; ++at) {
        // Centre in enlarged pixels, times 2 * output, less a half pixel.
        const long long position = (2LL * (at - origin) + 1) * enlarged - output;
        const long long scaled = std::max(position, 0LL);
        const long long pixel = scaled / (2LL * output);
        const long long rest = scaled % (2LL * output);
        // The last enlarged pixel has no neighbour after it, so it is paired with itself.
        const long long next = std::min(pixel + 1, enlarged - 1);
        taps.push_back(Tap{static_cast<int>(pixel / factor), static_cast<int>(next / factor),
                           static_cast<std::uint32_t>(rest * 256 / (2LL * output))});
    }
    return taps;
}

// Mixes two colours one byte at a time, so the order of the channels does not matter. The weight
// runs from 0 (all a) to 255, and 128 is added to round to the nearest value: 0 and 255 at weight
// 107 give (27285 + 128) >> 8 = 107. A byte's result cannot exceed 255, so nothing carries into
// the next one.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    if (a == b || weight == 0) return a;
    std::uint32_t blended = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t x = (a >> shift) & 0xFF;
        const std::uint32_t y = (b >> shift) & 0xFF;
        blended |= ((x * (256 - weight) + y * weight + 128) >> 8) << shift;
    }
    return blended;
}

void ComposeSharply(const platform::Image& picture, const PicturePlace& place,
                    const std::array<std::uint32_t, 16>& colours, std::uint32_t* pixels,
                    std::ptrdiff_t pitch, int left, int right, int top, int bottom) {
    using platform::kScreenHeight;
    using platform::kScreenWidth;
    // The taps cover the visible span only and are indexed from left and top, while place.x and
    // place.y remain the origin they are measured from.
    const std::vector<Tap> columns = SharpTaps(kScreenWidth, place.width, left, right, place.x);
    const std::vector<Tap> rows = SharpTaps(kScreenHeight, place.height, top, bottom, place.y);
    auto colourAt = [&](int x, int y) {
        return colours[picture[static_cast<std::size_t>(y) * kScreenWidth + x] & 0x0F];
    };
    for (int y = top; y < bottom; ++y) {
        const Tap& row = rows[static_cast<std::size_t>(y - top)];
        std::uint32_t* out = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = left; x < right; ++x) {
            const Tap& column = columns[static_cast<std::size_t>(x - left)];
            const std::uint32_t upper = Blend(colourAt(column.first, row.first),
                                              colourAt(column.second, row.first), column.weight);
            // With no weight on the second row the last blend returns upper whatever lower holds,
            // so the second row need not be read.
            const std::uint32_t lower = row.weight == 0 ? upper
                                                        : Blend(colourAt(column.first, row.second),
                                                                colourAt(column.second, row.second),
                                                                column.weight);
            out[x] = Blend(upper, lower, row.weight);
        }
    }
}

}  // namespace

void ComposeOutput(const platform::Image& picture, const PicturePlace& place,
                   PictureScaling scaling, const std::vector<OutputBox>& boxes,
                   const std::array<std::uint32_t, 16>& colours, std::uint32_t* pixels,
                   std::ptrdiff_t pitch, int width, int height) {
    using platform::kScreenHeight;
    using platform::kScreenWidth;
    if (width <= 0 || height <= 0) return;
    auto rowAt = [&](int y) { return pixels + static_cast<std::ptrdiff_t>(y) * pitch; };
    // Pitch counts pixels, not bytes. Filling each row first leaves the background wherever
    // neither the picture nor a box is drawn later.
    for (int y = 0; y < height; ++y) std::fill_n(rowAt(y), width, colours[0]);

    // The display column under each output column of the picture, as
    // StretchedPicture takes it: pixel centres map to pixel centres.
    const int left = std::max(place.x, 0);
    const int right = std::min(place.x + place.width, width);
    const int top = std::max(place.y, 0);
    const int bottom = std::min(place.y + place.height, height);
    if (scaling == PictureScaling::Sharp && place.width > 0 && place.height > 0 && left < right &&
        top < bottom) {
        ComposeSharply(picture, place, colours, pixels, pitch, left, right, top, bottom);
    } else if (place.width > 0 && place.height > 0 && left < right && top < bottom) {
        std::vector<int> columns(static_cast<std::size_t>(right - left));
        for (int x = left; x < right; ++x) {
            columns[static_cast<std::size_t>(x - left)] = static_cast<int>(
                (2LL * (x - place.x) + 1) * kScreenWidth / (2LL * place.width));
        }
        // No source row is -1, so the first visible row is always looked up and never copied from
        // a row above it.
        int previousSource = -1;
        for (int y = top; y < bottom; ++y) {
            const int source = static_cast<int>((2LL * (y - place.y) + 1) * kScreenHeight /
                                                (2LL * place.height));
            std::uint32_t* row = rowAt(y) + left;
            // Enlarged rows often share a display row. At a place 480 high, output rows 1 and 2
            // give 1050 / 960 and 1750 / 960, both display row 1, so the second is copied. This
            // relies on the boxes being drawn after the whole picture; otherwise parts of them
            // would be copied down.
            if (source == previousSource) {
                std::memcpy(row, rowAt(y - 1) + left,
                            static_cast<std::size_t>(right - left) * sizeof *row);
                continue;
            }
            const std::uint8_t* from = picture.data() +
                                       static_cast<std::ptrdiff_t>(source) * kScreenWidth;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                row[i] = colours[from[columns[i]] & 0x0F];
            }
            previousSource = source;
        }
    }

    for (const OutputBox& box : boxes) {
        if (box.scale < 1) continue;
        // Whole box pixels only: a place 25 wide at scale 2 is 12 pixels wide and covers 24 output
        // pixels. A box whose pixel count does not match these sizes is skipped, since the lookup
        // below indexes by them.
        const int boxWidth = box.place.width / box.scale;
        const int boxHeight = box.place.height / box.scale;
        if (box.pixels.size() != static_cast<std::size_t>(boxWidth) * std::max(boxHeight, 0))
            continue;
        const int x0 = std::max(box.place.x, 0);
        const int x1 = std::min(box.place.x + boxWidth * box.scale, width);
        const int y0 = std::max(box.place.y, 0);
        const int y1 = std::min(box.place.y + boxHeight * box.scale, height);
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* from = box.pixels.data() +
                                       static_cast<std::ptrdiff_t>((y - box.place.y) / box.scale) *
                                           boxWidth;
            std::uint32_t* row = rowAt(y);
            for (int x = x0; x < x1; ++x)
                row[x] = colours[from[(x - box.place.x) / box.scale] & 0x0F];
        }
    }
}

}  // namespace host

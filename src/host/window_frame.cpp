/*
 * Builds a complete output frame in a caller's 32-bit pixel buffer, back to front: colour 0
 * everywhere, then the stretched picture, then the boxes in vector order, so a later box covers an
 * earlier one. Each layer is clipped to the output, so a place may hang over an edge. The picture
 * must hold a full display image, because its rows are read without a size check.
 */
#include "host/window_frame.hpp"

#include <algorithm>
#include <cstring>

namespace host {

void ComposeOutput(const platform::Image& picture, const PicturePlace& place,
                   const std::vector<OutputBox>& boxes,
                   const std::array<std::uint32_t, 16>& colours, std::uint32_t* pixels,
                   std::ptrdiff_t pitch, int width, int height) {
    using platform::kScreenHeight;
    using platform::kScreenWidth;
    if (width <= 0 || height <= 0) return;
    auto rowAt = [&](int y) { return pixels + static_cast<std::ptrdiff_t>(y) * pitch; };
    for (int y = 0; y < height; ++y) std::fill_n(rowAt(y), width, colours[0]);

    // The display column under each output column of the picture, as
    // StretchedPicture takes it: pixel centres map to pixel centres.
    const int left = std::max(place.x, 0);
    // The right and bottom limits are exclusive. Clipping only narrows the loops; the source
    // position is still counted from place.x and place.y, so a picture partly off the output is
    // cut, not squeezed.
    const int right = std::min(place.x + place.width, width);
    const int top = std::max(place.y, 0);
    const int bottom = std::min(place.y + place.height, height);
    if (place.width > 0 && place.height > 0 && left < right && top < bottom) {
        std::vector<int> columns(static_cast<std::size_t>(right - left));
        for (int x = left; x < right; ++x) {
            // With place.width 1280, the fourth column (offset 3) gives 7 * 640 / 2560 = 1. The
            // table serves every row, so the division is done once per column.
            columns[static_cast<std::size_t>(x - left)] = static_cast<int>(
                (2LL * (x - place.x) + 1) * kScreenWidth / (2LL * place.width));
        }
        // No source row is -1, so the first row is built from the picture and the copy below never
        // reaches above top.
        int previousSource = -1;
        for (int y = top; y < bottom; ++y) {
            const int source = static_cast<int>((2LL * (y - place.y) + 1) * kScreenHeight /
                                                (2LL * place.height));
            std::uint32_t* row = rowAt(y) + left;
            // Source rows never decrease as y grows, so a repeated one is always in the output row
            // just above.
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
        const int boxWidth = box.place.width / box.scale;
        const int boxHeight = box.place.height / box.scale;
        // The pixels must match the box's whole cells exactly, or the reads below could leave the
        // vector. A width of 25 at scale 2 counts as 12 columns and draws 24 pixels.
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

#include "host/canvas_picture.hpp"

#include <cstring>

#include "platform/colour.hpp"

namespace host {
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

std::uint32_t WordOf(int index) {
    const platform::Rgb& colour = platform::kPalette[static_cast<std::size_t>(index)];
    return 0xFF000000u | (std::uint32_t{colour.blue} << 16) | (std::uint32_t{colour.green} << 8) |
           std::uint32_t{colour.red};
}

// Compared eight bytes at a time: the C library's byte by byte compare is
// what the web build would otherwise use.
bool SameRow(const std::uint8_t* a, const std::uint8_t* b) {
    for (int x = 0; x < kScreenWidth; x += 8) {
        std::uint64_t left = 0;
        std::uint64_t right = 0;
        std::memcpy(&left, a + x, sizeof left);
        std::memcpy(&right, b + x, sizeof right);
        if (left != right) return false;
    }
    return true;
}

void TurnRow(CanvasPicture& picture, const std::uint8_t* from, std::uint32_t* to) {
    for (int x = 0; x < kScreenWidth; x += 2) {
        const int pair = (from[x] & 0x0F) | ((from[x + 1] & 0x0F) << 4);
        std::memcpy(to + x, &picture.pairs[static_cast<std::size_t>(pair)], sizeof(std::uint64_t));
    }
}

}  // namespace

CanvasPicture MakeCanvasPicture() {
    static_assert(kScreenWidth % 8 == 0);
    CanvasPicture picture;
    picture.words.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
    picture.turned.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
    // WebAssembly is little-endian: the first pixel of a pair is the low word.
    for (int pair = 0; pair < 256; ++pair) {
        picture.pairs[static_cast<std::size_t>(pair)] = (std::uint64_t{WordOf(pair >> 4)} << 32) |
                                                        WordOf(pair & 0x0F);
    }
    return picture;
}

ChangedRows TurnChangedRows(CanvasPicture& picture, const platform::Image& image) {
    ChangedRows changed;
    int bottom = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth;
        if (picture.whole && SameRow(image.data() + at, picture.turned.data() + at)) continue;
        TurnRow(picture, image.data() + at, picture.words.data() + at);
        if (changed.count == 0) changed.top = y;
        bottom = y + 1;
        changed.count = bottom - changed.top;
    }
    // One copy of the band: the web build's copies of this size are calls
    // out of WebAssembly, too dear to make a row at a time.
    if (changed.count > 0) {
        const std::size_t at = static_cast<std::size_t>(changed.top) * kScreenWidth;
        std::memcpy(picture.turned.data() + at, image.data() + at,
                    static_cast<std::size_t>(changed.count) * kScreenWidth);
    }
    picture.whole = true;
    return changed;
}

}  // namespace host

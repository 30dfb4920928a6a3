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

// Eight pixels at a time: a stretch of one colour, as most of a picture is,
// takes one word pair for all four of its pairs.
void TurnRow(const CanvasPicture& picture, const std::uint8_t* from, std::uint32_t* to) {
    constexpr std::uint64_t kLowBits = 0x0F0F0F0F0F0F0F0Full;
    constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;
    for (int x = 0; x < kScreenWidth; x += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, from + x, sizeof eight);
        eight &= kLowBits;
        const std::uint64_t first = eight & 0x0F;
        if (eight == first * kEveryByte) {
            const std::uint64_t pair = picture.pairs[static_cast<std::size_t>(first * 0x11)];
            for (int i = 0; i < 8; i += 2) std::memcpy(to + x + i, &pair, sizeof pair);
            continue;
        }
        // Little-endian: pixel x + i is byte i, its neighbour byte i + 1.
        for (int i = 0; i < 8; i += 2) {
            const std::uint64_t two = eight >> (8 * i);
            const auto pair = static_cast<std::size_t>((two & 0x0F) | ((two >> 4) & 0xF0));
            std::memcpy(to + x + i, &picture.pairs[pair], sizeof(std::uint64_t));
        }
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

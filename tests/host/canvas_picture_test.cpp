// The page's canvas words: each pixel its palette colour as red, green, blue
// and opaque bytes, and after the first picture only the rows that changed
// turned again, told as one band.
#include "host/canvas_picture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

// The standard sixteen colours, as the canvas's bytes read in memory.
constexpr std::array<std::array<std::uint8_t, 4>, 16> kBytes = {{
    {0x00, 0x00, 0x00, 0xFF},
    {0x00, 0x00, 0xAA, 0xFF},
    {0x00, 0xAA, 0x00, 0xFF},
    {0x00, 0xAA, 0xAA, 0xFF},
    {0xAA, 0x00, 0x00, 0xFF},
    {0xAA, 0x00, 0xAA, 0xFF},
    {0xAA, 0x55, 0x00, 0xFF},
    {0xAA, 0xAA, 0xAA, 0xFF},
    {0x55, 0x55, 0x55, 0xFF},
    {0x55, 0x55, 0xFF, 0xFF},
    {0x55, 0xFF, 0x55, 0xFF},
    {0x55, 0xFF, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55, 0xFF},
    {0xFF, 0x55, 0xFF, 0xFF},
    {0xFF, 0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0xFF, 0xFF},
}};

std::array<std::uint8_t, 4> BytesAt(const host::CanvasPicture& picture, int x, int y) {
    std::array<std::uint8_t, 4> bytes{};
    std::memcpy(bytes.data(), &picture.words[static_cast<std::size_t>(y) * kScreenWidth + x], 4);
    return bytes;
}

// Every pixel of the words shows the colour its index in `image` names.
void ExpectShows(const host::CanvasPicture& picture, const platform::Image& image) {
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const int index = image[static_cast<std::size_t>(y) * kScreenWidth + x] & 0x0F;
            if (BytesAt(picture, x, y) != kBytes[static_cast<std::size_t>(index)]) {
                FAIL() << "pixel (" << x << ", " << y << ") is not colour " << index;
            }
        }
    }
}

platform::Image Pattern() {
    platform::Image image(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    // Every pair of neighbours, the high bits set at times (they do not count).
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>((i * 7 + i / 640) % 256);
    return image;
}

// Stretches of one colour (most of a picture) against every pair of
// neighbours; high bits never count.
platform::Image Stretches() {
    platform::Image image(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    for (std::size_t i = 0; i < image.size(); ++i) {
        const std::size_t x = i % kScreenWidth;
        const std::size_t y = i / kScreenWidth;
        // Eight wide from x = 0, each row its colour, with high bits that
        // vary along the stretch; where x / 8 is odd one pixel of the eight
        // differs in the low bits, in a place that moves from row to row.
        auto index = static_cast<std::uint8_t>((y % 16) | ((x % 3) << 4));
        if ((x / 8) % 2 == 1 && x % 8 == y % 8) index = static_cast<std::uint8_t>(index ^ 0x01);
        image[i] = index;
    }
    return image;
}

TEST(CanvasPicture, TheFirstPictureIsTurnedWholeInThePaletteColours) {
    const std::vector<std::pair<const char*, platform::Image>> cases = {
        {"every pair of neighbours", Pattern()},
        {"stretches of one colour, some broken by one pixel", Stretches()},
    };
    for (const auto& [what, image] : cases) {
        SCOPED_TRACE(what);
        host::CanvasPicture picture = host::MakeCanvasPicture();
        const host::ChangedRows changed = host::TurnChangedRows(picture, image);
        EXPECT_EQ(changed.top, 0);
        EXPECT_EQ(changed.count, kScreenHeight);
        ExpectShows(picture, image);
    }
}

struct Change {
    const char* what;
    std::vector<std::pair<int, int>> pixels;  // (x, y) set to another colour
    int top, count;
};

TEST(CanvasPicture, OnlyTheBandOfChangedRowsIsTurnedAgain) {
    const std::vector<Change> cases = {
        {"nothing", {}, 0, 0},
        {"the first pixel", {{0, 0}}, 0, 1},
        {"the last pixel, the second of its pair", {{639, 349}}, 349, 1},
        {"a first and a second of a pair", {{2, 5}, {11, 5}}, 5, 1},
        {"two rows far apart: the band between", {{320, 10}, {1, 200}}, 10, 191},
    };
    for (const Change& c : cases) {
        SCOPED_TRACE(c.what);
        host::CanvasPicture picture = host::MakeCanvasPicture();
        platform::Image image = Pattern();
        host::TurnChangedRows(picture, image);
        for (const auto& [x, y] : c.pixels) {
            auto& index = image[static_cast<std::size_t>(y) * kScreenWidth + x];
            index = static_cast<std::uint8_t>((index + 5) & 0x0F);
        }
        const host::ChangedRows changed = host::TurnChangedRows(picture, image);
        EXPECT_EQ(changed.count, c.count);
        if (c.count > 0) {
            EXPECT_EQ(changed.top, c.top);
        }
        ExpectShows(picture, image);
        // And the same picture once more changes nothing.
        EXPECT_EQ(host::TurnChangedRows(picture, image).count, 0);
    }
}

}  // namespace

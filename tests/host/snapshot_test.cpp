// A snapshot PNG is the picture exactly: 640 x 350, eight-bit palette
// indices, the sixteen colours of the palette.
#include "host/snapshot.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/display_adapter.hpp"

namespace {

// Writes a known image as a PNG and reads it back with libpng itself, so that the writer is
// checked against an independent decoder. Decode fills this struct with the header, the palette
// and one byte per pixel, and the test compares each with the source image and the platform's
// palette. If the file cannot be opened the fields stay zero or empty, which the size checks then
// report.
struct DecodedPng {
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    std::vector<png_color> palette;
    std::vector<std::uint8_t> pixels;
};

DecodedPng Decode(const std::filesystem::path& path) {
    DecodedPng decoded;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return decoded;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to here with a nonzero value. The rest of the
    // reading is then skipped, the cleanup below still runs, and the fields keep what was read so
    // far.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        decoded.width = png_get_image_width(png, info);
        decoded.height = png_get_image_height(png, info);
        decoded.bitDepth = png_get_bit_depth(png, info);
        decoded.colourType = png_get_color_type(png, info);
        png_colorp colours = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &colours, &count);
        decoded.palette.assign(colours, colours + count);
        // One byte per pixel holds for eight-bit palette pictures, so row y starts at y * width.
        decoded.pixels.resize(static_cast<std::size_t>(decoded.width) * decoded.height);
        for (png_uint_32 y = 0; y < decoded.height; ++y) {
            png_read_row(png, decoded.pixels.data() + y * decoded.width, nullptr);
        }
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return decoded;
}

TEST(SnapshotPng, HoldsEveryPixelAsItsPaletteIndex) {
    platform::Image image(platform::kScreenWidth * platform::kScreenHeight);
    // Every colour, in stripes and scattered, so both runs and noise are written.
    for (std::size_t i = 0; i < image.size(); ++i) {
        // Every seventh pixel is scattered by a multiplicative hash; the others form stripes 9000
        // pixels long. Pixel 9000 is not a multiple of 7 and gets 9000 / 9000 = 1. The last
        // stripe, number 24 of the 224000 pixels, wraps round to colour 8, so all sixteen occur.
        image[i] = static_cast<std::uint8_t>(i % 7 == 0 ? (i * 2654435761u >> 7) % 16
                                                        : i / 9000 % 16);
    }
    const auto path = std::filesystem::temp_directory_path() / "zq-snapshot-test.png";
    ASSERT_TRUE(host::WritePalettePng(image, path.string()));
    const DecodedPng png = Decode(path);
    // Removed before the checks, so a failed one leaves no file behind.
    std::filesystem::remove(path);
    EXPECT_EQ(png.width, 640u);
    EXPECT_EQ(png.height, 350u);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
    // Has to stop the test on a shorter palette, as the loop indexes sixteen entries.
    ASSERT_EQ(png.palette.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(png.palette[i].red, platform::kPalette[i].red) << i;
        EXPECT_EQ(png.palette[i].green, platform::kPalette[i].green) << i;
        EXPECT_EQ(png.palette[i].blue, platform::kPalette[i].blue) << i;
    }
    EXPECT_TRUE(png.pixels == std::vector<std::uint8_t>(image.begin(), image.end()));
}

}  // namespace

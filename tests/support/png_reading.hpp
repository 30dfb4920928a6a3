#pragma once
// Reads a PNG back as RGB pixels, to check what a picture file shows.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct RgbPicture {
    int width = 0;
    int height = 0;
    bool palette = false;               // stored as a colour-mapped image
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

std::optional<RgbPicture> ReadPng(const std::string& path);

}  // namespace testing_support

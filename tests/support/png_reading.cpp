/*
 * Decodes a PNG file with libpng's simplified interface into one integer per pixel. A file that
 * cannot be opened or decoded gives an empty optional.
 */
#include "support/png_reading.hpp"

#include <png.h>

#include <cstring>

namespace testing_support {

std::optional<RgbPicture> ReadPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
    RgbPicture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    // Must be read before the format is set to RGB below, which overwrites what the file said
    // about its colour map.
    picture.palette = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // Three bytes make one pixel: FF, 80, 00 become 0xFF8000.
        picture.pixels[i] = (std::uint32_t{bytes[3 * i]} << 16) |
                            (std::uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
    }
    return picture;
}

}  // namespace testing_support

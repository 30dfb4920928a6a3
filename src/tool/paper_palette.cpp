#include "tool/private/paper_palette.hpp"

#include <cmath>
#include <cstdint>

namespace tool {
namespace {

double Linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Curves and captions darker still, so that in grey they stand out from the
// grid and its numbers (at 4.5).
constexpr double kInk = 7;

}  // namespace

double ContrastWithWhite(const platform::Rgb& rgb) {
    const double luminance = 0.2126 * Linear(rgb.red) + 0.7152 * Linear(rgb.green) +
                             0.0722 * Linear(rgb.blue);
    // For the grey 0x76, Linear gives 0.181 for each channel, and 1.05 / 0.231 is 4.54.
    return 1.05 / (luminance + 0.05);
}

platform::Rgb ReadableOnWhite(const platform::Rgb& rgb, double contrast) {
    platform::Rgb dark = rgb;
    for (double factor = 1.0; ContrastWithWhite(dark) < contrast && factor > 0;
         factor -= 1.0 / 64) {
        dark = {static_cast<std::uint8_t>(std::lround(rgb.red * factor)),
                static_cast<std::uint8_t>(std::lround(rgb.green * factor)),
                static_cast<std::uint8_t>(std::lround(rgb.blue * factor))};
    }
    return dark;
}

Palette PaperPalette() {
    Palette palette = platform::kPalette;
    for (platform::Rgb& rgb : palette) rgb = ReadableOnWhite(rgb, kInk);
    palette[platform::kBlack] = {0xFF, 0xFF, 0xFF};
    palette[platform::kWhite] = {0x00, 0x00, 0x00};  // white ink would not show
    // The lightest grey that reads as well as the rest (4.54 to 1).
    palette[platform::kLightRed] = {0x76, 0x76, 0x76};
    return palette;
}

platform::Rgb PaperReferenceLine() { return {0xA6, 0xA6, 0xA6}; }

}  // namespace tool

// Sharp scaling of the picture to a size that is no whole multiple: every
// display column and row shows, in its own colour, where it belongs.
#include "host/window_frame.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using host::PicturePlace;
using platform::kScreenHeight;
using platform::kScreenWidth;

// Composes test images through the window's placing and drawing code at several screen sizes and
// checks the pixels that come out. Sharp places the picture and draws it with the opaque colours
// Colours makes from the palette, into rows packed at the output's width, so pixel (x, y) is at y
// * width + x. The tests call PlacePicture again with the same size to learn where the picture
// lies in that buffer.
std::array<std::uint32_t, 16> Colours() {
    std::array<std::uint32_t, 16> colours{};
    for (int i = 0; i < 16; ++i) {
        const platform::Rgb& c = platform::kPalette[i];
        colours[i] = 0xFF000000u | (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) |
                     c.blue;
    }
    return colours;
}

std::vector<std::uint32_t> Sharp(const platform::Image& image, int width, int height) {
    const PicturePlace place = host::PlacePicture(width, height);
    std::vector<std::uint32_t> output(static_cast<std::size_t>(width) * height);
    host::ComposeOutput(image, place, host::PictureScaling::Sharp, {}, Colours(), output.data(),
                        width, width, height);
    return output;
}

struct Screen {
    int width, height;
};

class SharpScaling : public ::testing::TestWithParam<Screen> {};

// Lines one pixel wide, white on black, across and down: none is dropped.
TEST_P(SharpScaling, KeepsEveryColumnAndRowInItsPlace) {
    const Screen screen = GetParam();
    const PicturePlace place = host::PlacePicture(screen.width, screen.height);
    for (const bool columns : {true, false}) {
        SCOPED_TRACE(columns ? "columns" : "rows");
        platform::Image image(kScreenWidth * kScreenHeight);
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                image[y * kScreenWidth + x] = ((columns ? x : y) % 2 == 0) ? 15 : 0;
            }
        }
        const auto output = Sharp(image, screen.width, screen.height);
        const int count = columns ? kScreenWidth : kScreenHeight;
        const int span = columns ? place.width : place.height;
        // The lines run the whole length of the other axis, so one cut through the picture's
        // middle meets them all. The position counts from the picture's edge, not the screen's.
        auto at = [&](int along) {
            const int x = columns ? place.x + along : place.x + place.width / 2;
            const int y = columns ? place.y + place.height / 2 : place.y + along;
            return output[static_cast<std::size_t>(y) * screen.width + x];
        };
        // Each line, white or black, outweighs its neighbours somewhere in
        // its own span; blends are only where two lines meet.
        int lost = 0;
        for (int line = 0; line < count; ++line) {
            const bool white = line % 2 == 0;
            // Scales the line's two edges to output pixels, rounding down: in a picture 1024 wide,
            // column 1 of 640 runs from 1024 / 640 = 1 up to 2048 / 640 = 3, so pixels 1 and 2 are
            // looked at.
            const int from = static_cast<int>(static_cast<long long>(line) * span / count);
            const int to = static_cast<int>(static_cast<long long>(line + 1) * span / count);
            bool shown = false;
            // Looks at one pixel at least, even where both edges round down to the same one.
            for (int along = from; along < std::max(to, from + 1); ++along) {
                const std::uint32_t red = (at(along) >> 16) & 0xFF;
                shown = shown || (white ? red >= 128 : red < 128);
            }
            lost += !shown;
        }
        EXPECT_EQ(lost, 0) << screen.width << " x " << screen.height;
    }
}

// One colour in, the same colour out to the picture's edges, black around.
TEST_P(SharpScaling, BlendsNothingWithinOneColour) {
    const Screen screen = GetParam();
    const PicturePlace place = host::PlacePicture(screen.width, screen.height);
    const auto output = Sharp(platform::Image(kScreenWidth * kScreenHeight, 9), screen.width,
                              screen.height);
    const auto colours = Colours();
    int wrong = 0;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const bool inside = x >= place.x && x < place.x + place.width && y >= place.y &&
                                y < place.y + place.height;
            // All 32 bits must match, so a blend that is one step off in a channel counts as
            // wrong. Counting gives one failure for a screen instead of one for each pixel.
            wrong += output[static_cast<std::size_t>(y) * screen.width + x] !=
                     colours[inside ? 9 : 0];
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, SharpScaling,
                         ::testing::Values(Screen{1024, 768}, Screen{1366, 768}, Screen{1920, 1080},
                                           Screen{800, 600}, Screen{1280, 800}, Screen{3840, 2160}),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores here and
                             // needs each name to be unique, hence 1366x768.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace

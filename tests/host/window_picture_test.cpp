// Where the window puts the 4:3 picture, and what the picture holds.
#include "host/window_picture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using host::PicturePlace;
using platform::kScreenHeight;
using platform::kScreenWidth;

struct PlaceCase {
    int outputWidth, outputHeight;
    PicturePlace expected;
    host::PictureScaling fullscreen;  // its scaling as the screen
};

// As large as fits, letterboxed on the long side; as a whole screen, at a
// whole multiple of 640 x 480 the window's own pixels, else sharply.
TEST(PicturePlacement, FourToThreeCentredAsLargeAsFits) {
    using host::PictureScaling;
    const std::vector<PlaceCase> cases = {
        {640, 480, {0, 0, 640, 480}, PictureScaling::Nearest},
        {1000, 700, {33, 0, 933, 700}, PictureScaling::Sharp},
        {800, 900, {0, 150, 800, 600}, PictureScaling::Sharp},
        {1366, 768, {171, 0, 1024, 768}, PictureScaling::Sharp},
        {1920, 1080, {240, 0, 1440, 1080}, PictureScaling::Sharp},
        {1280, 960, {0, 0, 1280, 960}, PictureScaling::Nearest},
        {1280, 1024, {0, 32, 1280, 960}, PictureScaling::Nearest},
        {2560, 1440, {320, 0, 1920, 1440}, PictureScaling::Nearest},
        {3840, 2160, {480, 0, 2880, 2160}, PictureScaling::Sharp},
        {600, 400, {33, 0, 533, 400}, PictureScaling::Sharp},
        {0, 0, {0, 0, 0, 0}, PictureScaling::Sharp},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outputWidth << " x " << c.outputHeight);
        const PicturePlace place = host::PlacePicture(c.outputWidth, c.outputHeight);
        EXPECT_EQ(place, c.expected);
        EXPECT_EQ(host::FullscreenScaling(place), c.fullscreen);
    }
}

// Each display pixel's colour says where it came from: the row in the low
// nibble's pattern, the column in which of the two values it has.
platform::Image Landmarks() {
    platform::Image image(kScreenWidth * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) image[y * kScreenWidth + x] = (y + 3 * x) % 16;
    }
    return image;
}

TEST(PictureStretching, EveryDisplayPixelKeepsItsPlaceAtTheScreenshotSize) {
    const platform::Image image = Landmarks();
    const int width = 1280;
    const int height = 960;
    const platform::Image stretched = host::StretchedPicture(image, width, height);
    ASSERT_EQ(stretched.size(), static_cast<std::size_t>(width * height));
    // Columns double exactly; rows are taken in order, each two or three
    // times, from the first to the last.
    std::vector<int> rowUses(kScreenHeight, 0);
    int sourceRow = 0;
    for (int y = 0; y < height; ++y) {
        while (sourceRow < kScreenHeight &&
               stretched[static_cast<std::size_t>(y) * width] != image[sourceRow * kScreenWidth]) {
            ++sourceRow;
        }
        ASSERT_LT(sourceRow, kScreenHeight) << "output row " << y;
        ++rowUses[sourceRow];
        for (int x = 0; x < width; ++x) {
            ASSERT_EQ(stretched[static_cast<std::size_t>(y) * width + x],
                      image[sourceRow * kScreenWidth + x / 2])
                << x << ", " << y;
        }
    }
    EXPECT_GE(*std::min_element(rowUses.begin(), rowUses.end()), 2);
    EXPECT_LE(*std::max_element(rowUses.begin(), rowUses.end()), 3);
}

TEST(PictureStretching, TheDisplaysOwnSizeIsTheImageItself) {
    const platform::Image image = Landmarks();
    EXPECT_EQ(host::StretchedPicture(image, kScreenWidth, kScreenHeight), image);
}

TEST(WindowPictureCursor, TextModeShowsASteadyUnderlineInTheCellsForeground) {
    platform::DisplayAdapter display;
    platform::FillText(display, 0x1F);
    platform::CellAt(display, 24, 79).attribute = 0x1E;
    display.cursorRow = 24;
    display.cursorColumn = 79;
    const platform::Image picture = host::WindowPicture(display);
    const platform::Image plain = platform::RenderImage(display);
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const bool underline = x >= 632 && y >= 348;
            ASSERT_EQ(picture[y * kScreenWidth + x], underline ? 14 : plain[y * kScreenWidth + x])
                << x << ", " << y;
        }
    }
}

TEST(WindowPictureCursor, GraphicsModeAndACursorOffTheScreenShowNone) {
    platform::DisplayAdapter display;
    display.cursorRow = 3;
    display.cursorColumn = 3;
    display.mode = platform::DisplayMode::Graphics;
    EXPECT_EQ(host::WindowPicture(display), platform::RenderImage(display));
    display.mode = platform::DisplayMode::Text;
    for (const auto& [row, column] : std::vector<std::pair<int, int>>{{25, 0}, {0, 80}, {-1, 0}}) {
        display.cursorRow = row;
        display.cursorColumn = column;
        EXPECT_EQ(host::WindowPicture(display), platform::RenderImage(display));
    }
}

}  // namespace

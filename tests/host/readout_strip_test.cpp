// The plot's readout below the picture: each curve in its colour, as large
// as the letterbox holds it, never over the picture.
#include "host/readout_strip.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::PicturePlace;

struct ColourCase {
    const char* line;
    std::vector<std::pair<std::string, int>> parts;  // each part and its colour
};

TEST(ReadoutColours, GiveEachCurvesValueItsCurvesColour) {
    // clang-format off
    const std::vector<ColourCase> cases = {
        {"x = 1.25  y = -0.5", {{"x = 1.25  y = -0.5", 15}}},
        {"F(x) = 0.359  G(x) = 0.949  H(x) = undefined",
         {{"F(x) = 0.359", 14}, {"  ", 15}, {"G(x) = 0.949", 9}, {"  ", 15},
          {"H(x) = undefined", 13}}},
        {"G(x) = -1", {{"G(x) = -1", 9}}},
        {"r = 2  angle = 0.79 rad", {{"r = 2  angle = 0.79 rad", 15}}},
    };
    // clang-format on
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::uint8_t> expected;
        std::string joined;
        for (const auto& [part, colour] : c.parts) {
            joined += part;
            expected.insert(expected.end(), part.size(), static_cast<std::uint8_t>(colour));
        }
        ASSERT_EQ(joined, c.line);
        EXPECT_EQ(host::ReadoutColours(c.line), expected);
    }
}

struct StripCase {
    const char* name;
    int outputWidth, outputHeight;
    int scale;  // 0: not shown
};

// Larger than the notice's font where the letterbox has room for it, so a
// class reads it from the back; never over the picture, never cut.
TEST(ReadoutPlacement, AsLargeAsTheLetterboxBelowHoldsItUncut) {
    const std::vector<std::string> lines = {"x = -1.25  y = 0.375",
                                            "F(x) = 1.234  G(x) = -0.949  H(x) = undefined"};
    const std::vector<std::string> parts = {"x = -1.25", "y = 0.375", "F(x) = 1.234",
                                            "G(x) = -0.949", "H(x) = undefined"};
    const std::vector<StripCase> cases = {
        {"four_by_three", 640, 480, 0},
        {"short_letterbox", 640, 500, 0},
        {"tall_window", 640, 600, 1},
        {"tall_wide_window", 1280, 1080, 1},
        {"portrait_screen", 1080, 1920, 2},
        {"tall_large_window", 1600, 1500, 4},
        // Fullscreen on a wide screen: beside the picture, a part a line.
        {"wide_screen", 1920, 1080, 1},
        {"wide_window", 1400, 480, 2},
        {"projector", 1366, 768, 1},
        {"wide_narrow_letterbox", 700, 480, 0},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PicturePlace picture = host::PlacePicture(c.outputWidth, c.outputHeight);
        const host::NoticePlace place = host::PlaceReadout(lines, c.outputWidth, c.outputHeight,
                                                           picture);
        if (c.scale == 0) {
            EXPECT_TRUE(place.lines.empty());
            EXPECT_TRUE(host::ReadoutPicture(place).empty());
            continue;
        }
        EXPECT_EQ(place.scale, c.scale);
        const bool beside = place.box.x >= picture.x + picture.width;
        EXPECT_EQ(place.lines, beside ? parts : lines);
        EXPECT_TRUE(beside || place.box.y >= picture.y + picture.height);
        EXPECT_GE(place.box.y, 0);
        EXPECT_LE(place.box.y + place.box.height, c.outputHeight);
        EXPECT_GE(place.box.x, 0);
        EXPECT_LE(place.box.x + place.box.width, c.outputWidth);
        // The values drawn in their colours: some of F's yellow and G's blue.
        const platform::Image drawn = host::ReadoutPicture(place);
        EXPECT_GT(std::count(drawn.begin(), drawn.end(), 14), 20);
        EXPECT_GT(std::count(drawn.begin(), drawn.end(), 9), 20);
        EXPECT_GT(std::count(drawn.begin(), drawn.end(), 13), 20);
    }
}

}  // namespace

// Where the window marks the trace point: a cross around the output pixels
// of its display pixel, open in the middle, or a dashed column where the
// curve has no value; always inside the picture, growing with it.
#include "host/trace_mark.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool Covered(const std::vector<host::OutputBox>& boxes, int x, int y) {
    for (const host::OutputBox& box : boxes) {
        const host::PicturePlace& p = box.place;
        if (x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height) return true;
    }
    return false;
}

struct Case {
    std::string name;
    host::PicturePlace picture;
    int x, y;              // the display pixel
    int centreX, centreY;  // its output pixel, worked out by hand
    int unit;              // output pixels per display pixel across
};

TEST(TraceMark, ACrossAroundThePointOpenInTheMiddleInsideThePicture) {
    // clang-format off
    const std::vector<Case> cases = {
        {"640 x 480 at the origin", {0, 0, 640, 480},     100, 175, 100, 240, 1},
        {"letterboxed, doubled",    {320, 60, 1280, 960}, 100, 175, 521, 541, 2},
        {"the top left corner",     {0, 0, 640, 480},     0,   0,   0,   0,   1},
        {"the bottom right corner", {10, 20, 640, 480},   639, 349, 649, 499, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto boxes = host::TraceMarkBoxes(c.x, c.y, c.picture);
        ASSERT_FALSE(boxes.empty());
        for (const host::OutputBox& box : boxes) {
            EXPECT_GE(box.place.x, c.picture.x);
            EXPECT_GE(box.place.y, c.picture.y);
            EXPECT_LE(box.place.x + box.place.width, c.picture.x + c.picture.width);
            EXPECT_LE(box.place.y + box.place.height, c.picture.y + c.picture.height);
            EXPECT_EQ(box.scale, 1);
            ASSERT_EQ(box.pixels.size(),
                      static_cast<std::size_t>(box.place.width) * box.place.height);
            for (const std::uint8_t pixel : box.pixels) EXPECT_EQ(pixel, host::kTraceMarkColour);
        }
        // The point and its neighbours stay visible; the arms lie beyond.
        for (int d = -2 * c.unit; d <= 2 * c.unit; ++d) {
            EXPECT_FALSE(Covered(boxes, c.centreX + d, c.centreY)) << d;
            EXPECT_FALSE(Covered(boxes, c.centreX, c.centreY + d)) << d;
        }
        const auto inside = [&](int x, int y) {
            return x >= c.picture.x && x < c.picture.x + c.picture.width && y >= c.picture.y &&
                   y < c.picture.y + c.picture.height;
        };
        for (const int d : {4 * c.unit, 8 * c.unit}) {
            for (const auto& [dx, dy] : {std::pair{d, 0}, {-d, 0}, {0, d}, {0, -d}}) {
                const int x = c.centreX + dx, y = c.centreY + dy;
                EXPECT_EQ(Covered(boxes, x, y), inside(x, y)) << dx << ", " << dy;
            }
        }
        // Nothing off the arms.
        EXPECT_FALSE(Covered(boxes, c.centreX + 5 * c.unit, c.centreY + 5 * c.unit));
    }
}

TEST(TraceMark, WithoutAValueTheColumnIsDashedAndOffTheDisplayNothing) {
    const host::PicturePlace picture{0, 0, 640, 480};
    const auto column = host::TraceMarkBoxes(100, -1, picture);
    int covered = 0;
    for (int y = 0; y < 480; ++y) {
        covered += Covered(column, 100, y);
        EXPECT_FALSE(Covered(column, 99, y));
        EXPECT_FALSE(Covered(column, 101, y));
    }
    EXPECT_EQ(covered, 240);  // dashes as long as the gaps between them
    EXPECT_TRUE(host::TraceMarkBoxes(-1, -1, picture).empty());
    EXPECT_TRUE(host::TraceMarkBoxes(640, 10, picture).empty());
    EXPECT_TRUE(host::TraceMarkBoxes(10, 350, picture).empty());
}

}  // namespace

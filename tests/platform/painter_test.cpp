// The rasteriser on a small canvas of its own: no machine, no host.
#include "platform/painter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;

// A canvas shown as rows of characters: '.' for 0, hex digits otherwise.
struct SmallCanvas {
    int width, height;
    std::vector<std::uint8_t> pixels;
    SmallCanvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), 0) {}
    Canvas canvas() { return {pixels, width, height}; }
    std::string Rows() const {
        std::string text;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int v = pixels[static_cast<std::size_t>(y * width + x)];
                text += v == 0 ? '.' : "0123456789ABCDEF"[v];
            }
            text += '\n';
        }
        return text;
    }
};

TEST(Painter, LinesStepAlongTheLongerAxisAndKeepToTheClip) {
    const struct {
        const char* name;
        long long x1, y1, x2, y2;
        bool thick;
        ClipBox clip;
        const char* rows;
    } cases[] = {
        {"shallow, the other coordinate rounded", 0, 0, 7, 2, false, {0, 0, 7, 3},
         "11......\n"
         "..1111..\n"
         "......11\n"
         "........\n"},
        {"steep, drawn backwards", 1, 3, 0, 0, false, {0, 0, 7, 3},
         "1.......\n"
         "1.......\n"
         ".1......\n"
         ".1......\n"},
        {"clipped to a box", 0, 1, 7, 1, false, {2, 0, 4, 3},
         "........\n"
         "..111...\n"
         "........\n"
         "........\n"},
        {"thick: three lines across", 1, 1, 6, 1, true, {0, 0, 7, 3},
         ".111111.\n"
         ".111111.\n"
         ".111111.\n"
         "........\n"},
        {"far ends cost nothing and keep the slope", -4000000000LL, 1, 4000000000LL, 1, false,
         {0, 0, 7, 3},
         "........\n"
         "11111111\n"
         "........\n"
         "........\n"},
        {"a clip beyond the canvas is cut to it", 0, 3, 7, 3, false, {-100, -100, 100, 100},
         "........\n"
         "........\n"
         "........\n"
         "11111111\n"},
    };
    for (const auto& c : cases) {
        SmallCanvas small(8, 4);
        PaintLine(small.canvas(), c.clip, c.x1, c.y1, c.x2, c.y2, 1, c.thick);
        EXPECT_EQ(small.Rows(), c.rows) << c.name;
    }
}

TEST(Painter, PixelsAndRectanglesOutsideTheCanvasAreDropped) {
    SmallCanvas small(4, 3);
    const ClipBox all = WholeCanvas(small.canvas());
    PaintPixel(small.canvas(), all, -1, 0, 5);
    PaintPixel(small.canvas(), all, 4, 0, 5);
    PaintPixel(small.canvas(), all, 3, 2, 0x1C);  // only the low four bits are a colour
    PaintRectangle(small.canvas(), all, -5, -5, 1, 0, 7);
    EXPECT_EQ(small.Rows(),
              "77..\n"
              "....\n"
              "...C\n");
    EXPECT_EQ(PixelAt(small.canvas(), 3, 2), 12);
    EXPECT_EQ(PixelAt(small.canvas(), 9, 9), 0);
}

TEST(Painter, FloodFillStopsAtTheBorderAndTheClipAndUsesItsPattern) {
    SmallCanvas small(8, 5);
    const ClipBox all = WholeCanvas(small.canvas());
    // A box of colour 4 with a gap-free outline, and a pixel outside it.
    PaintRectangle(small.canvas(), all, 0, 0, 5, 0, 4);
    PaintRectangle(small.canvas(), all, 0, 4, 5, 4, 4);
    PaintRectangle(small.canvas(), all, 0, 0, 0, 4, 4);
    PaintRectangle(small.canvas(), all, 5, 0, 5, 4, 4);
    static constexpr std::uint8_t kChecks[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    PaintFloodFill(small.canvas(), all, 2, 2, 4, FillStyle{kChecks, 9, 2});
    EXPECT_EQ(small.Rows(),
              "444444..\n"
              "492924..\n"
              "429294..\n"
              "492924..\n"
              "444444..\n");
    // A seed on the border, or outside the clip, fills nothing.
    const std::string before = small.Rows();
    PaintFloodFill(small.canvas(), all, 0, 0, 4, FillStyle{kChecks, 1, 1});
    PaintFloodFill(small.canvas(), ClipBox{0, 0, 5, 4}, 7, 2, 4, FillStyle{kChecks, 1, 1});
    EXPECT_EQ(small.Rows(), before);
    // The clip bounds the fill even where no border stands.
    PaintFloodFill(small.canvas(), ClipBox{6, 1, 7, 2}, 7, 2, 4, FillStyle{kChecks, 3, 3});
    EXPECT_EQ(small.Rows(),
              "444444..\n"
              "49292433\n"
              "42929433\n"
              "492924..\n"
              "444444..\n");
}

}  // namespace

// The rasteriser on a small canvas of its own: no machine, no host.
#include "platform/painter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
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
        // clang-format off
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
    // clang-format on
    for (const auto& c : cases) {
        SmallCanvas small(8, 4);
        PaintLine(small.canvas(), c.clip, c.x1, c.y1, c.x2, c.y2, 1, c.thick);
        EXPECT_EQ(small.Rows(), c.rows) << c.name;
    }
}

// Every pixel of a line lies at the rounded point of its step: along the
// longer axis, step i puts the other coordinate at (2 i |rise| + length) /
// (2 length) from the start, toward the end. Every line between the points
// of a 12 x 9 area around the canvas, through clips that cut either end,
// and long lines whose first visible step lies far from the start.
TEST(Painter, EveryLinePaintsTheRoundedPointOfEachStep) {
    const auto reference = [](SmallCanvas& canvas, const ClipBox& clip, long long x1, long long y1,
                              long long x2, long long y2) {
        const bool alongX = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
        const long long length = alongX ? std::llabs(x2 - x1) : std::llabs(y2 - y1);
        const long long rise = alongX ? y2 - y1 : x2 - x1;
        const long long step = (alongX ? x2 >= x1 : y2 >= y1) ? 1 : -1;
        for (long long i = 0; i <= length; ++i) {
            long long offset = length == 0 ? 0 : (2 * i * std::llabs(rise) + length) / (2 * length);
            if (rise < 0) offset = -offset;
            const long long x = alongX ? x1 + step * i : x1 + offset;
            const long long y = alongX ? y1 + offset : y1 + step * i;
            if (x >= std::max(clip.left, 0LL) && x <= std::min<long long>(clip.right, 7) &&
                y >= std::max(clip.top, 0LL) && y <= std::min<long long>(clip.bottom, 5)) {
                canvas.pixels[static_cast<std::size_t>(y * 8 + x)] = 3;
            }
        }
    };
    const ClipBox clips[] = {{0, 0, 7, 5}, {2, 1, 5, 4}, {-9, -9, 99, 99}};
    for (const ClipBox& clip : clips) {
        for (long long x1 = -2; x1 < 10; ++x1) {
            for (long long y1 = -2; y1 < 7; ++y1) {
                for (long long x2 = -2; x2 < 10; ++x2) {
                    for (long long y2 = -2; y2 < 7; ++y2) {
                        SmallCanvas painted(8, 6), expected(8, 6);
                        PaintLine(painted.canvas(), clip, x1, y1, x2, y2, 3, false);
                        reference(expected, clip, x1, y1, x2, y2);
                        ASSERT_EQ(painted.Rows(), expected.Rows())
                            << x1 << "," << y1 << " to " << x2 << "," << y2 << " in " << clip.left
                            << "," << clip.top << "," << clip.right << "," << clip.bottom;
                    }
                }
            }
        }
    }
    std::mt19937 random(25);
    std::uniform_int_distribution<long long> near(-3, 10), far(-5000, 5000);
    for (int n = 0; n < 3000; ++n) {
        const long long x1 = far(random), y1 = far(random), x2 = near(random), y2 = near(random);
        SmallCanvas painted(8, 6), expected(8, 6);
        PaintLine(painted.canvas(), clips[0], x1, y1, x2, y2, 3, false);
        reference(expected, clips[0], x1, y1, x2, y2);
        ASSERT_EQ(painted.Rows(), expected.Rows()) << x1 << "," << y1 << " to " << x2 << "," << y2;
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

// What a flood fill must paint, found the slow way: every pixel reached from
// the seed through left, right, up and down steps that stay in the clip and
// keep off pixels of the border colour the page held before the fill.
std::vector<std::uint8_t> FilledTheSlowWay(const SmallCanvas& page, const ClipBox& clip, int seedX,
                                           int seedY, int border, const FillStyle& fill) {
    std::vector<std::uint8_t> after = page.pixels;
    auto open = [&](int x, int y) {
        return x >= std::max<long long>(clip.left, 0) &&
               x <= std::min<long long>(clip.right, page.width - 1) &&
               y >= std::max<long long>(clip.top, 0) &&
               y <= std::min<long long>(clip.bottom, page.height - 1) &&
               page.pixels[static_cast<std::size_t>(y * page.width + x)] != border;
    };
    if (!open(seedX, seedY)) return after;
    std::vector<bool> seen(page.pixels.size(), false);
    std::vector<std::pair<int, int>> todo{{seedX, seedY}};
    seen[static_cast<std::size_t>(seedY * page.width + seedX)] = true;
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        const unsigned pattern = fill.rows[y & 7];
        after[static_cast<std::size_t>(y * page.width + x)] = static_cast<std::uint8_t>(
            ((pattern >> (7 - (x & 7))) & 1) != 0 ? fill.colour : fill.background);
        for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            const int nx = x + dx, ny = y + dy;
            if (!open(nx, ny) || seen[static_cast<std::size_t>(ny * page.width + nx)]) continue;
            seen[static_cast<std::size_t>(ny * page.width + nx)] = true;
            todo.emplace_back(nx, ny);
        }
    }
    return after;
}

// Pages of scattered border pixels, walls with gaps, spirals the fill must
// wind through, areas already of the fill colour, a fill in the border colour
// itself, patterns and clips that cut the page: the fill paints what the slow
// way paints, pixel for pixel.
TEST(Painter, FloodFillPaintsExactlyTheAreaItReaches) {
    static constexpr std::uint8_t kSolid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    static constexpr std::uint8_t kHatch[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
    static constexpr std::uint8_t kEmpty[8] = {};
    std::mt19937 random(25);
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (int trial = 0; trial < 400; ++trial) {
        SmallCanvas page(1 + below(70), 1 + below(40));
        const int border = below(16);
        // Scattered pixels of a few colours, the border among them.
        const int density = below(60);
        for (auto& p : page.pixels) {
            p = static_cast<std::uint8_t>(below(100) < density ? border : below(3));
        }
        auto wall = [&](int x, int y) {
            page.pixels[static_cast<std::size_t>(y * page.width + x)] = static_cast<std::uint8_t>(
                border);
        };
        // Walls across and down with a gap or none, and now and then a
        // spiral of rings, each open at one corner into the next.
        for (int walls = below(4); walls > 0; --walls) {
            const bool across = below(2) == 0;
            const int at = below(across ? page.height : page.width);
            const int length = across ? page.width : page.height;
            const int gap = below(3) == 0 ? -1 : below(length);
            for (int i = 0; i < length; ++i) {
                if (i != gap) across ? wall(i, at) : wall(at, i);
            }
        }
        if (trial % 10 == 0) {
            for (int ring = 0; 2 * ring + 1 < std::min(page.width, page.height); ring += 2) {
                const int l = ring, t = ring, r = page.width - 1 - ring, b = page.height - 1 - ring;
                for (int x = l; x <= r; ++x) wall(x, t), wall(x, b);
                for (int y = t; y <= b; ++y) wall(r, y);
                for (int y = t + 2; y <= b; ++y) wall(l, y);
            }
        }
        const ClipBox clip = below(3) == 0 ? WholeCanvas(page.canvas())
                                           : ClipBox{below(page.width) - 2, below(page.height) - 2,
                                                     below(page.width) + 2, below(page.height) + 2};
        const std::uint8_t* const rows = trial % 3 == 0 ? kSolid : trial % 3 == 1 ? kHatch : kEmpty;
        // Colours 0 to 2 are on the page already; the border colour now and then.
        const int colour = below(4) == 0 ? border : below(3);
        const FillStyle fill{rows, colour, below(16)};
        const int seedX = below(page.width + 4) - 2, seedY = below(page.height + 4) - 2;
        const std::vector<std::uint8_t> expected = FilledTheSlowWay(page, clip, seedX, seedY,
                                                                    border, fill);
        PaintFloodFill(page.canvas(), clip, seedX, seedY, border, fill);
        ASSERT_EQ(page.pixels, expected) << "trial " << trial;
    }
}

// Fills in a row paint what the same fills paint one at a time: seeds in
// areas filled before, with the same fill or another, on the border or
// outside the clip, and now and then a fill in the border colour, which
// moves the borders the next ones meet.
TEST(Painter, FillsInARowPaintWhatTheyPaintOneByOne) {
    static constexpr std::uint8_t kSolid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    static constexpr std::uint8_t kHatch[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
    std::mt19937 random(7);
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (int trial = 0; trial < 300; ++trial) {
        SmallCanvas one(1 + below(50), 1 + below(30));
        const int border = below(4);
        const int density = below(50);
        for (auto& p : one.pixels)
            p = static_cast<std::uint8_t>(below(100) < density ? border : below(4));
        SmallCanvas row = one;
        const ClipBox clip = below(3) == 0 ? WholeCanvas(one.canvas())
                                           : ClipBox{below(one.width) - 2, below(one.height) - 2,
                                                     below(one.width) + 2, below(one.height) + 2};
        std::vector<FloodSeed> seeds;
        for (int n = 1 + below(12); n > 0; --n) {
            const bool again = !seeds.empty() && below(3) == 0;
            FloodSeed seed =
                again ? seeds[static_cast<std::size_t>(below(static_cast<int>(seeds.size())))]
                      : FloodSeed{below(one.width + 2) - 1, below(one.height + 2) - 1, {}};
            if (!again || below(2) == 0) {
                seed.fill = FillStyle{below(2) == 0 ? kSolid : kHatch, below(4), below(4)};
                if (trial % 2 == 0 && seed.fill.colour == border) seed.fill.colour = 4 + below(4);
                if (trial % 2 == 0 && seed.fill.background == border)
                    seed.fill.background = 4 + below(4);
            }
            seeds.push_back(seed);
        }
        for (const FloodSeed& seed : seeds)
            PaintFloodFill(one.canvas(), clip, seed.x, seed.y, border, seed.fill);
        PaintFloodFills(row.canvas(), clip, seeds, border);
        ASSERT_EQ(row.pixels, one.pixels) << "trial " << trial;
    }
}

}  // namespace

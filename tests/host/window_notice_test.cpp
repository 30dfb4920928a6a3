// Where the window's notice goes and what it shows.
#include "host/window_notice.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::NoticePlace;
using host::PicturePlace;

// Checks the window's notice from its text to its pixels. PlaceNotice takes the lines, the
// output's size and the picture's place, and gives back the box, the scale and the lines as they
// will show; NoticePicture then draws that result unscaled. FittedLine, which shortens a line to a
// number of characters, and NoticeShowing, which compares a notice's end with the time, are tested
// by themselves. A place without lines stands for no notice at all.
struct NoticeCase {
    const char* name;
    int outputWidth, outputHeight;
    std::vector<std::string> lines;
    bool inLetterbox;
    int scale;
};

const std::string kSaved = "Saved zqgraph-20261220-193800.png";
const std::string kFolder = "in /home/teacher/Pictures";
// At 176 characters of 8 pixels this needs 1408 pixels, so it has to be cut in the 320 and 640
// pixel windows that use it.
const std::string kLongFolder = "in /home/teacher/" + std::string(150, 'x') + "/Pictures";

TEST(NoticePlacement, BelowThePictureWhereTheLetterboxHoldsItElseOverItsTopEdge) {
    const std::vector<NoticeCase> cases = {
        // A 4:3 window or screen has no letterbox below: over the picture,
        // at its size.
        {"window", 640, 480, {kSaved, kFolder}, false, 1},
        {"large_window", 1280, 960, {kSaved, kFolder}, false, 2},
        {"wide_window", 1400, 480, {kSaved, kFolder}, false, 1},
        {"dummy_screen", 1024, 768, {kSaved, kFolder}, false, 1},
        {"full_hd", 1920, 1080, {kSaved, kFolder}, false, 2},
        {"wqhd", 2560, 1440, {kSaved, kFolder}, false, 3},
        {"uhd", 3840, 2160, {kSaved, kFolder}, false, 4},
        // A taller one: in the bar below, smaller if that is what fits there.
        {"tall_window", 640, 600, {kSaved, kFolder}, true, 1},
        {"tall_large_window", 1280, 1200, {kSaved, kFolder}, true, 2},
        {"tall_large_window_three_lines", 1280, 1060, {kSaved, kFolder, kFolder}, true, 1},
        {"smallest_window", 320, 240, {kSaved, kLongFolder}, false, 1},
        {"long_folder", 640, 480, {kSaved, kLongFolder, "(" + kLongFolder + ")"}, false, 1},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PicturePlace picture = host::PlacePicture(c.outputWidth, c.outputHeight);
        const NoticePlace place = host::PlaceNotice(c.lines, c.outputWidth, c.outputHeight,
                                                    picture);
        EXPECT_EQ(place.inLetterbox, c.inLetterbox);
        // Over the picture the expected scale is the picture's height over 480, rounded down but
        // at least 1: 1080 gives 2, 2160 gives 4, 240 gives 1. In the bar the room decides: three
        // lines at scale 2 need (3 * 14 + 8) * 2 = 100 pixels, all that a window of 1060 has
        // beyond the picture's 960, so 1 is expected there.
        EXPECT_EQ(place.scale, c.scale);
        // Stops here on a mismatch, as the loop below indexes both lists with the same i.
        ASSERT_EQ(place.lines.size(), c.lines.size());
        const PicturePlace& box = place.box;
        EXPECT_GE(box.x, 0);
        EXPECT_LE(box.x + box.width, c.outputWidth);
        const int pictureBottom = picture.y + picture.height;
        if (place.inLetterbox) {
            EXPECT_GE(box.y, pictureBottom);
            EXPECT_LE(box.y + box.height, c.outputHeight);
        } else {
            // Over the top edge: a plot's x-axis numbers are at the bottom.
            EXPECT_EQ(box.y, picture.y);
            EXPECT_GE(box.x, picture.x);
            EXPECT_LE(box.x + box.width, picture.x + picture.width);
        }
        // Centred under or on the picture.
        EXPECT_LE(std::abs(2 * box.x + box.width - (2 * picture.x + picture.width)), 1);
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            SCOPED_TRACE(c.lines[i]);
            EXPECT_LE(static_cast<int>(place.lines[i].size()) * 8 * place.scale, box.width);
            // A line that fits with its border, 4 pixels on each side times the scale, must not be
            // cut: 33 characters at scale 1 need 264 + 8 = 272 pixels.
            if (c.lines[i].size() * 8 * place.scale + 8 * place.scale <=
                static_cast<std::size_t>(box.width)) {
                EXPECT_EQ(place.lines[i], c.lines[i]);
            }
            // A cut line keeps the end of the folder's name.
            if (place.lines[i] != c.lines[i]) {
                EXPECT_NE(place.lines[i].find("..."), std::string::npos);
                // Ten characters reach just past the last folder's name: "x/Pictures", or
                // "/Pictures)" for the line in brackets.
                const std::string end = c.lines[i].substr(c.lines[i].size() - 10);
                EXPECT_EQ(place.lines[i].substr(place.lines[i].size() - 10), end);
            }
        }
        // The file's name shows whole in every case; its 272 pixels fit even the window 320 wide.
        EXPECT_EQ(place.lines[0], kSaved);
    }
}

TEST(NoticePlacement, NoLinesOrNoRoomIsNoNotice) {
    const PicturePlace picture = host::PlacePicture(640, 480);
    EXPECT_TRUE(host::PlaceNotice({}, 640, 480, picture).lines.empty());
    const PicturePlace tiny = host::PlacePicture(12, 9);
    // One line needs 14 + 8 = 22 pixels of height and there are 9. NoticePicture must take the
    // empty place that results and give an empty image.
    EXPECT_TRUE(host::PlaceNotice({kSaved}, 12, 9, tiny).lines.empty());
    EXPECT_TRUE(host::NoticePicture(host::PlaceNotice({kSaved}, 12, 9, tiny)).empty());
}

TEST(NoticeLines, CutInTheMiddleKeepingMoreOfTheEnd) {
    struct Case {
        std::string line;
        int characters;
        std::string expected;
    };
    // Three characters go to the dots, a third of the rest, rounded down, to the start and what
    // remains to the end: 24 leaves 21, so 7 and 14. A line of exactly the allowed length stays
    // whole, and with room for 3 there are no dots, just the first letters.
    const std::vector<Case> cases = {
        {"in /home/a", 20, "in /home/a"},
        {"in /home/a", 10, "in /home/a"},
        {"in /home/teacher/Pictures", 15, "in /...Pictures"},
        {"in /home/teacher/Pictures", 16, "in /.../Pictures"},
        {"in /home/teacher/Pictures", 24, "in /hom...acher/Pictures"},
        {"abcdef", 3, "abc"},
        {"abcdef", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + " in " + std::to_string(c.characters));
        EXPECT_EQ(host::FittedLine(c.line, c.characters), c.expected);
        EXPECT_LE(static_cast<int>(host::FittedLine(c.line, c.characters).size()),
                  std::max(c.characters, 0));
    }
}

// A folder's name in UTF-8 shows one '?' for each character the console
// font has not got, so its length on the screen is its length in characters.
TEST(NoticeLines, CharactersBeyondAsciiShowAsOneQuestionMarkEach) {
    const PicturePlace picture = host::PlacePicture(640, 480);
    const NoticePlace place = host::PlaceNotice(
        {"in /home/j\xC3\xBCrgen/\xE7\x94\xBB\xE5\x83\x8F\ttab"}, 640, 480, picture);
    ASSERT_EQ(place.lines.size(), 1u);
    // The two bytes of the first character give one mark, the two characters of three bytes each
    // give two, and the tab, though ASCII, gives the third before "tab".
    EXPECT_EQ(place.lines[0], "in /home/j?rgen/???tab");
}

TEST(NoticePicture, TheLinesInTheConsoleFontInAFrame) {
    const PicturePlace picture = host::PlacePicture(1280, 960);
    const NoticePlace place = host::PlaceNotice({"Ab", "c"}, 1280, 960, picture);
    ASSERT_EQ(place.scale, 2);
    const platform::Image box = host::NoticePicture(place);
    // The box is in output pixels, while NoticePicture draws at scale 1, so the sizes are divided
    // by the scale of 2 asserted above.
    const int width = place.box.width / 2;
    const int height = place.box.height / 2;
    // The longer line sets the width: two characters of 8 pixels and a border of 4 on either side
    // make 24. Two rows of 14 and the same border make a height of 36.
    ASSERT_EQ(width, 2 * 8 + 8);
    ASSERT_EQ(height, 2 * 14 + 8);
    ASSERT_EQ(box.size(), static_cast<std::size_t>(width * height));

    // The same characters as the console draws them, at (4, 4) and (4, 18).
    platform::Image expected(platform::kScreenWidth * platform::kScreenHeight,
                             host::kNoticeBackground);
    platform::DrawTextGlyph(expected, 4, 4, 'A', host::kNoticeText, -1);
    platform::DrawTextGlyph(expected, 12, 4, 'b', host::kNoticeText, -1);
    platform::DrawTextGlyph(expected, 4, 18, 'c', host::kNoticeText, -1);
    int textPixels = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            const std::uint8_t pixel = box[static_cast<std::size_t>(y) * width + x];
            const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            // The two images have different row lengths, the box its own width and the expected
            // one the whole screen's, so each needs its own index.
            ASSERT_EQ(pixel, frame ? host::kNoticeFrame : expected[y * platform::kScreenWidth + x]);
            textPixels += pixel == host::kNoticeText;
        }
    }
    // Without this, glyphs that came out blank in both images would pass the comparison.
    EXPECT_GT(textPixels, 20);
}

TEST(NoticeTime, ShowingFromItsStartUntilItsEnd) {
    // The end is the first moment without the notice: still up at 2999, gone at 3000.
    const host::WindowNotice notice{{"Saved"}, 3000};
    EXPECT_TRUE(host::NoticeShowing(notice, 1000));
    EXPECT_TRUE(host::NoticeShowing(notice, 2999));
    EXPECT_FALSE(host::NoticeShowing(notice, 3000));
    // Without lines nothing shows, even though 1000 is before the end.
    EXPECT_FALSE(host::NoticeShowing(host::WindowNotice{{}, 3000}, 1000));
}

}  // namespace

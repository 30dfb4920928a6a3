// F12's picture files: their names, that they never replace a file, and that
// they show the screen at 4:3 as the window does.
#include "host/screenshot.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "support/png_reading.hpp"
#include "support/temporary_folder.hpp"

namespace {

using testing_support::EntriesOf;
using testing_support::FileContent;
using testing_support::TemporaryFolder;

// Packs a palette entry as 0xRRGGBB, the form in which the picture's pixels are compared.
std::uint32_t Colour(int index) {
    const platform::Rgb& c = platform::kPalette[index];
    return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

// A tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value leaves it to mktime to find out whether summer time applies.
    t.tm_isdst = -1;
    return t;
}

// The first take has no number. Later ones are not padded with zeros, so take 12 ends in "-12".
TEST(ScreenshotNames, DateAndTimeThenASuffixFromTheSecondTakeOn) {
    struct Case {
        std::tm when;
        int take;
        const char* name;
    };
    const std::vector<Case> cases = {
        {LocalTime(2024, 3, 5, 7, 8, 9), 1, "zqgraph-20240305-070809.png"},
        {LocalTime(2024, 3, 5, 7, 8, 9), 2, "zqgraph-20240305-070809-2.png"},
        {LocalTime(2024, 3, 5, 7, 8, 9), 12, "zqgraph-20240305-070809-12.png"},
        {LocalTime(1999, 12, 31, 23, 59, 59), 1, "zqgraph-19991231-235959.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(host::ScreenshotName(c.when, c.take), c.name);
}

class Screenshots : public ::testing::Test {
protected:
    void SetUp() override {
        std::tm t = LocalTime(2024, 3, 5, 7, 8, 9);
        // Converts local time to a time_t, and the names expected below show the same local time
        // again, so the tests do not depend on the time zone.
        when_ = std::mktime(&t);
        // Landmarks at the corners of a graphics page.
        display_.mode = platform::DisplayMode::Graphics;
        platform::Image& page = display_.pages[0];
        // The order matters where the lines cross: the right column is drawn last, so both
        // right-hand corners have colour 12 and not that of the top or bottom row.
        std::fill(page.begin(), page.end(), 1);
        for (int x = 0; x < platform::kScreenWidth; ++x) page[x] = 15;
        for (int x = 0; x < platform::kScreenWidth; ++x) {
            page[(platform::kScreenHeight - 1) * platform::kScreenWidth + x] = 14;
        }
        for (int y = 0; y < platform::kScreenHeight; ++y) {
            page[y * platform::kScreenWidth + platform::kScreenWidth - 1] = 12;
        }
    }

    TemporaryFolder folder_;
    platform::DisplayAdapter display_;
    std::time_t when_ = 0;
};

// Columns are doubled from 640 to 1280, while 350 rows are spread over 960, about 2.74 output rows
// each. Output row 1 therefore still shows display row 0 and row 3 shows row 1. At the bottom, row
// 956 falls in display row 348 and row 959 in 349, the last.
TEST_F(Screenshots, ThePictureIsFourToThreeAsTheWindowShowsIt) {
    const host::ScreenshotResult saved = host::SaveScreenshot(display_, folder_.String(), when_);
    ASSERT_EQ(saved.problem, "");
    EXPECT_EQ(saved.name, "zqgraph-20240305-070809.png");
    const auto picture = testing_support::ReadPng((folder_ / saved.name).string());
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(picture->palette);
    ASSERT_EQ(picture->width, 1280);
    ASSERT_EQ(picture->height, 960);
    // The display's top row, last row and last column reach the picture's edges.
    EXPECT_EQ(picture->At(0, 0), Colour(15));
    EXPECT_EQ(picture->At(640, 1), Colour(15));
    EXPECT_EQ(picture->At(640, 3), Colour(1));
    EXPECT_EQ(picture->At(640, 959), Colour(14));
    EXPECT_EQ(picture->At(640, 956), Colour(1));
    EXPECT_EQ(picture->At(1279, 480), Colour(12));
    EXPECT_EQ(picture->At(1278, 480), Colour(12));
    // Output columns 1278 and 1279 are the doubled last column, so 1277 already belongs to the one
    // before it.
    EXPECT_EQ(picture->At(1277, 480), Colour(1));
}

TEST_F(Screenshots, TheTextCursorIsInThePictureLikeInTheWindow) {
    // The attribute gives foreground 15 on background 1, so the cursor's line stands out in colour
    // 15 from an otherwise plain screen.
    platform::FillText(display_, 0x1F);
    display_.mode = platform::DisplayMode::Text;
    display_.cursorRow = 0;
    display_.cursorColumn = 0;
    const host::ScreenshotResult saved = host::SaveScreenshot(display_, folder_.String(), when_);
    ASSERT_EQ(saved.problem, "");
    const auto picture = testing_support::ReadPng((folder_ / saved.name).string());
    ASSERT_TRUE(picture.has_value());
    // Cell (0, 0) is display rows 0-13, its underline rows 12 and 13: output
    // rows 33 to 37 at 960 / 350.
    EXPECT_EQ(picture->At(5, 35), Colour(15));
    // Output row 20 is display row 7, above the underline. In the next check, output column 20 is
    // display column 10, already in the cell to the right of the cursor.
    EXPECT_EQ(picture->At(5, 20), Colour(1));
    EXPECT_EQ(picture->At(20, 35), Colour(1));
}

// The plain name is taken by a file the program did not write, so the first picture gets "-2" and
// each later one the next free number.
TEST_F(Screenshots, PicturesTakenInOneSecondGetSuffixesAndNoFileIsReplaced) {
    testing_support::WriteFile(folder_ / "zqgraph-20240305-070809.png", "the user's own");
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        const host::ScreenshotResult saved = host::SaveScreenshot(display_, folder_.String(),
                                                                  when_);
        ASSERT_EQ(saved.problem, "");
        names.push_back(saved.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"zqgraph-20240305-070809-2.png",
                                               "zqgraph-20240305-070809-3.png",
                                               "zqgraph-20240305-070809-4.png"}));
    EXPECT_EQ(FileContent(folder_ / "zqgraph-20240305-070809.png"), "the user's own");
    // The display did not change between the takes, so the files must match byte for byte; only
    // their names differ.
    EXPECT_EQ(FileContent(folder_ / names[0]), FileContent(folder_ / names[2]));
}

// The target folder does not exist. The result then has no name and a problem text that mentions
// the intended file.
TEST_F(Screenshots, AFolderThatCannotTakeThePictureIsReportedAndLeavesNothing) {
    const std::string missing = (folder_ / "gone").string();
    const host::ScreenshotResult saved = host::SaveScreenshot(display_, missing, when_);
    EXPECT_EQ(saved.name, "");
    EXPECT_NE(saved.problem.find("zqgraph-20240305-070809.png"), std::string::npos)
        << saved.problem;
    // Looks in the parent folder: the missing folder was not created, and no partial file was left
    // beside it.
    EXPECT_TRUE(EntriesOf(folder_.Path()).empty());
}

}  // namespace

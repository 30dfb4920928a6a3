// The calibration screen as the user drives it, and the file it saves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calibration/calibration_screen.hpp"
#include "graphics/standard_frame.hpp"
#include "model/calibration_record.hpp"
#include "support/program_session.hpp"
#include "support/random_bytes.hpp"

namespace {

using model::ToDouble;
using testing_support::ProgramFolder;

// Pixels per unit that the default calibration must give: 25.56 across and about -20.53 down. The
// height is negative because screen rows are counted downwards.
constexpr double kDefaultX = 639.0 / 25;
constexpr double kDefaultY = 349.0 / -17;

// Gives the tests access to the 144-byte calibration file in the program's folder and to the
// pictures a run leaves behind.
class Calibration : public ProgramFolder {
protected:
    model::CalibrationRecord Saved() {
        const auto bytes = ReadBytes("ZQCAL.DAT");
        // A wrong size is reported but doesn't stop the helper. The copy below takes at most 144
        // bytes and leaves the rest zero, so a short file still decodes from defined bytes.
        EXPECT_EQ(bytes.size(), 144u);
        std::array<std::uint8_t, 144> record{};
        std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), 144), record.begin());
        return model::DecodeCalibrationRecord(record);
    }
    // A calibration file other than the default one.
    void WriteOddCalibration() {
        model::CalibrationRecord odd{};
        // Both units and the zoom differ from the defaults, so a test can tell whether the loaded
        // values or the defaults were saved.
        graphics::SetDefaultCalibration(odd, 900, 500);
        odd.zoom = model::ToReal48(3);
        const auto bytes = model::EncodeCalibrationRecord(odd);
        WriteBytes("ZQCAL.DAT", {bytes.begin(), bytes.end()});
    }
    // The graphics snapshots of the screen itself.
    std::vector<host::Snapshot> Circles(const testing_support::SessionResult& result) {
        std::vector<host::Snapshot> circles;
        for (std::size_t i = 2; i < result.snapshots.size(); ++i) {  // past the title
            // Text pages, such as the explanation shown first, are left out.
            if (!result.snapshots[i].textMode) circles.push_back(result.snapshots[i]);
        }
        return circles;
    }
};

TEST_F(Calibration, TheExplanationPageIsWrittenLineByLine) {
    const auto result = Run("c");
    const host::Snapshot* page = testing_support::LastShowing(result, "SCREEN CALIBRATION");
    ASSERT_NE(page, nullptr);
    for (int line = 1; line <= 24; ++line) {
        std::string expected = "        " + std::string(calibration::ExplanationLine(line));
        // Padding to the full width makes the comparison cover the blanks too, so leftover
        // characters to the right of the text would fail.
        expected.resize(80, ' ');
        EXPECT_EQ(testing_support::TextAt(*page, line, 1, 80), expected) << line;
    }
    EXPECT_EQ(testing_support::TextAt(*page, 4, 1, 80).find_last_not_of(' '), 70u);
    for (int line = 6; line <= 9; ++line) {
        EXPECT_EQ(std::string(calibration::ExplanationLine(line)).size(), 63u) << line;
    }
    EXPECT_TRUE(testing_support::SpanHasAttribute(*page, 1, 1, 80, "F1"));
    EXPECT_EQ(page->cursorRow, 24);  // the input line below the page
}

TEST_F(Calibration, LeavingAtOnceSavesTheDefaultNotTheLoadedCalibration) {
    for (const char* leave : {"<Enter>", "<Esc>"}) {
        // Written anew for each key, because the run before has replaced the file with the
        // defaults.
        WriteOddCalibration();
        const auto result = Run(std::string("c<Enter>") + leave + "h");
        EXPECT_EQ(result.exitCode, 0);
        model::CalibrationRecord expected{};
        graphics::SetDefaultCalibration(expected, 639, 349);
        const auto bytes = ReadBytes("ZQCAL.DAT");
        const auto want = model::EncodeCalibrationRecord(expected);
        EXPECT_EQ(bytes, std::vector<std::uint8_t>(want.begin(), want.end())) << leave;
        // The byte comparison relies on SetDefaultCalibration for its expected record; these lines
        // check the result against figures worked out separately.
        EXPECT_NEAR(ToDouble(Saved().unitPixelsX), kDefaultX, 1e-9);
        EXPECT_NEAR(ToDouble(Saved().unitPixelsY), kDefaultY, 1e-9);
        EXPECT_EQ(ToDouble(Saved().zoom), 1.0);
    }
}

// Right and Down count as positive steps, Left and Up as negative ones. A positive height step
// makes the negative unit larger in size, not closer to zero.
struct ArrowCase {
    const char* keys;
    double widthSteps;  // multiples of 5 % of the default
    double heightSteps;
    friend std::ostream& operator<<(std::ostream& out, const ArrowCase& c) { return out << c.keys; }
};

class CalibrationArrows : public Calibration, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(CalibrationArrows, ChangeTheUnitsByFivePercentOfTheDefaultEach) {
    const auto result = Run(std::string("c<Enter>") + GetParam().keys + "<Enter>h");
    EXPECT_EQ(result.exitCode, 0);
    const auto saved = Saved();
    // Steps add up and don't compound: three Rights give 25.56 * 1.15 = 29.394, where three rises
    // of 5 % on the current value would give about 29.589. The tolerance is wider than for the
    // defaults, leaving room for rounding in the repeated steps.
    EXPECT_NEAR(ToDouble(saved.unitPixelsX), kDefaultX * (1 + 0.05 * GetParam().widthSteps), 1e-6);
    EXPECT_NEAR(ToDouble(saved.unitPixelsY), kDefaultY * (1 + 0.05 * GetParam().heightSteps), 1e-6);
    // The frame is the standard one, its derived fields up to date.
    model::CalibrationRecord expected = saved;
    graphics::ResetStandardFrame(expected);
    EXPECT_EQ(model::EncodeCalibrationRecord(saved), model::EncodeCalibrationRecord(expected));
}

// Opposite arrows cancel and other keys change nothing. Twenty Lefts bring the width to zero, and
// 22 Ups take the height past zero to a tenth of the default with its sign reversed, so neither
// unit is stopped at a limit.
INSTANTIATE_TEST_SUITE_P(
    Keys, CalibrationArrows,
    ::testing::Values(ArrowCase{"<Right><Right><Right>", 3, 0}, ArrowCase{"<Left>", -1, 0},
                      ArrowCase{"<Down><Down>", 0, 2}, ArrowCase{"<Up>", 0, -1},
                      ArrowCase{"<Right><Left><Up><Down>", 0, 0},
                      ArrowCase{"x1<F1><Home><PgDn><Tab>", 0, 0},
                      ArrowCase{"<Left><Left><Left><Left><Left><Left><Left><Left><Left><Left>"
                                "<Left><Left><Left><Left><Left><Left><Left><Left><Left><Left>",
                                -20, 0},
                      ArrowCase{"<Up><Up><Up><Up><Up><Up><Up><Up><Up><Up>"
                                "<Up><Up><Up><Up><Up><Up><Up><Up><Up><Up><Up><Up>",
                                0, -22}));

TEST_F(Calibration, EveryKeyRedrawsOnlyTheDrawingArea) {
    const auto result = Run("c<Enter><Right>x<Enter>h");
    const auto circles = Circles(result);
    ASSERT_EQ(circles.size(), 3u);  // one for each key read
    for (const auto& screen : circles) {
        int yellowBelow = 0, blueAbove = 0, other = 0;
        for (int y = 0; y < 350; ++y) {
            for (int x = 0; x < 640; ++x) {
                const int colour = screen.image[y * 640 + x];
                // The border is row 307: yellow counts only in rows 308 to 349 and blue only in
                // rows 0 to 307. Either colour on the wrong side falls through to the last branch
                // and fails the test, as would remains of the explanation page in another colour.
                if (colour == 14 && y > 349 - 42)
                    ++yellowBelow;
                else if (colour == 1 && y <= 349 - 42)
                    ++blueAbove;
                else if (colour != 0)
                    ++other;
            }
        }
        EXPECT_GT(yellowBelow, 300);
        EXPECT_GT(blueAbove, 1000);
        EXPECT_EQ(other, 0);
    }
    // The right arrow widened the circle, the letter changed nothing.
    auto width = [](const host::Snapshot& s) {
        // These start values let the first blue pixel set both edges; a picture without blue gives
        // -641. Stopping at row 300 keeps the yellow area out of the search.
        int left = 640, right = -1;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 640; ++x)
                if (s.image[y * 640 + x] == 1) left = std::min(left, x), right = std::max(right, x);
        return right - left;
    };
    // The three pictures are those waiting for the right arrow, the letter and Enter, so each
    // shows the effect of the key before it.
    EXPECT_GT(width(circles[1]), width(circles[0]));
    EXPECT_EQ(width(circles[2]), width(circles[1]));
    EXPECT_EQ(circles[2].image, circles[1].image);
}

TEST_F(Calibration, TheNextStartDrawsThroughTheSavedCalibration) {
    // Mirrored far enough that the title's brown fill seed leaves the screen.
    std::string keys = "c<Enter>";
    // Thirty steps of 5 % give 1 - 1.5 = -0.5 of the default, about -12.78 pixels per unit, which
    // mirrors the picture.
    for (int i = 0; i < 30; ++i) keys += "<Left>";
    EXPECT_EQ(Run(keys + "<Enter>h").exitCode, 0);
    EXPECT_LT(ToDouble(Saved().unitPixelsX), 0);
    // A separate run, so the mirrored units can only come from the saved file.
    const auto next = Run("h");
    EXPECT_EQ(next.exitCode, 0);
    const auto& title = next.snapshots[1].image;
    EXPECT_EQ(std::count(title.begin(), title.end(), 6), 0);
}

TEST_F(Calibration, LaterScreensOfTheSameRunDrawThroughTheNewCalibration) {
    std::string keys = "c<Enter>";
    for (int i = 0; i < 30; ++i) keys += "<Left>";
    const auto result = Run(keys + "<Enter>p<Enter><Enter>h");
    EXPECT_EQ(result.exitCode, 0);
    // The picture lies off the left of the screen, mirrored: all black.
    const host::Snapshot* picture = nullptr;
    for (std::size_t i = 2; i < result.snapshots.size(); ++i) {
        // Keeps the last graphics screen. The calibration circles come earlier in the run, so they
        // are replaced by the picture drawn after the p key.
        if (!result.snapshots[i].textMode) picture = &result.snapshots[i];
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(std::count(picture->image.begin(), picture->image.end(), 0), 640 * 350);
}

TEST_F(Calibration, AnyCalibrationBytesStartTheProgramAndItsPictures) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // Written on each pass because leaving the calibration screen saves a new file. The check
        // is only that the program ends normally, whatever numbers the bytes decode to; the seed
        // in the message lets a failure be repeated.
        WriteBytes("ZQCAL.DAT", testing_support::RandomBytes(144, seed));
        const auto result = Run("p<Enter><Enter>c<Enter><Esc>h");
        EXPECT_EQ(result.exitCode, 0) << seed;
    }
}

}  // namespace

// The title at start-up and the math patterns of item P.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/standard_frame.hpp"
#include "model/numeric_helpers.hpp"
#include "patterns/math_patterns.hpp"
#include "patterns/timed_pause.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/keyboard.hpp"
#include "support/graphics_fixture.hpp"
#include "support/program_session.hpp"

namespace {

using testing_support::ProgramFolder;

constexpr std::int64_t kDay = 24LL * 3600 * 1000;

class TimedPause : public testing_support::MachineTest {};

TEST_F(TimedPause, LastsItsTimeAcrossMidnightAndShowsTheScreenAtItsEnd) {
    for (const std::int64_t start : {std::int64_t{12 * 3600 * 1000}, kDay - 500, kDay - 10}) {
        host::HeadlessOptions options;
        options.script = {{{'k', false}}};
        options.startMilliseconds = start;
        host::HeadlessHost host(options);
        platform::StartMachine(host);
        patterns::PauseMilliseconds(1000);
        const std::int64_t elapsed = host.MillisecondsSinceMidnight() - start;
        EXPECT_GE(elapsed, 1000) << start;
        EXPECT_LE(elapsed, 1010) << start;
        EXPECT_EQ(host.SnapshotCount(), 1);
        EXPECT_TRUE(platform::KeyPressed());  // the key that arrived at the pause
    }
}

class Patterns : public testing_support::GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        graphics::SetDefaultCalibration(frame, 639, 349);
    }
    model::CalibrationRecord frame{};
};

TEST_F(Patterns, PolygonVerticesStartAboveTheCentreAndCloseTheFigure) {
    patterns::VertexList v{};
    patterns::PolygonVertices(frame, 0.5, -0.25, 1.4, 4, v);
    const struct {
        double x, y;
    } expected[] = {{0.5, 1.15}, {-0.9, -0.25}, {0.5, -1.65}, {1.9, -0.25}, {0.5, 1.15}};
    for (int i = 0; i <= 4; ++i) {
        EXPECT_NEAR(v[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(v[i].y, expected[i].y, 1e-9) << i;
    }
}

TEST_F(Patterns, EachPictureDrawsWithinTheScreenAndPausesOnce) {
    Start("abc");
    int driver = platform::kDetect, mode = 0;
    platform::InitGraph(driver, mode, "");
    using Picture = void (*)(model::CalibrationRecord);
    for (const Picture picture : {Picture{patterns::RosePattern}, Picture{patterns::PolygonPattern},
                                  Picture{patterns::EllipticGridPattern}}) {
        platform::ClearDevice();
        const int before = Host().SnapshotCount();
        picture(frame);
        EXPECT_EQ(Host().SnapshotCount(), before + 1);
        EXPECT_LT(Count(0), platform::kScreenWidth * platform::kScreenHeight);
    }
}

TEST_F(Patterns, ARoseOfOneLobeAndOneOfSixteenFillTheirPetals) {
    for (const int lobes : {1, 16}) {
        platform::ClearDevice();
        patterns::DrawRoseCurve(frame, 0, 0, 0, 0.3, 0.7, lobes, 1, 12, 1, 8);
        EXPECT_GT(Count(1), 100) << lobes;   // the outline
        EXPECT_GT(Count(12), 500) << lobes;  // the large lobes
    }
}

TEST_F(Patterns, TheGridKeepsItsLinesInTheirColourEvenBlack) {
    platform::SetBkColor(3);  // on black, black lines would leave nothing to see
    platform::ClearDevice();
    patterns::EllipticGrid(frame, 0, 5);
    const int filled = Count(5);
    EXPECT_GT(filled, 20000);
    // Black grid lines cut the filled area into cells.
    EXPECT_GT(Count(0), 2000);
}

class TitleAndPatterns : public ProgramFolder {};

TEST_F(TitleAndPatterns, TheTitleShowsARoseThenTheTwoWordsOnBrown) {
    const auto result = Run("h");
    ASSERT_GE(result.snapshots.size(), 3u);
    const host::Snapshot& rose = result.snapshots[0];
    const host::Snapshot& title = result.snapshots[1];
    EXPECT_FALSE(rose.textMode);
    EXPECT_FALSE(title.textMode);
    int brown = 0, magenta = 0, left = 640, right = 0;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            const int colour = title.image[y * 640 + x];
            brown += colour == 6;
            if (colour == 13) {
                ++magenta;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_EQ(brown + magenta, 640 * 350);
    EXPECT_GT(magenta, 500);
    EXPECT_NEAR((left + right) / 2.0, 320, 3);
    EXPECT_GT(right - left, 150);
}

TEST_F(TitleAndPatterns, TheTitleLastsAboutThreeSecondsEvenJustBeforeMidnight) {
    for (const std::int64_t start : {std::int64_t{12 * 3600 * 1000}, kDay - 2000}) {
        const auto result = Run("h", 9, start);
        EXPECT_EQ(result.exitCode, 0);
        const std::int64_t elapsed = (result.endMilliseconds - start + kDay) % kDay;
        EXPECT_GE(elapsed, 3000) << start;
        EXPECT_LE(elapsed, 3030) << start;
    }
}

TEST_F(TitleAndPatterns, KeysTypedDuringTheTitleReachTheMenu) {
    const auto result = Run("{<Down><Down><Down><Enter>}");
    EXPECT_EQ(result.exitCode, 0);  // Quit, chosen before the menu was shown
}

TEST_F(TitleAndPatterns, AnEnterThatStopsThePicturesNeedsOneMoreEnter) {
    const auto result = Run("p<Enter><Enter>h");
    EXPECT_EQ(result.exitCode, 0);
    const auto stopped = Run("p<Enter>h");  // h starts the second line
    EXPECT_EQ(stopped.exitCode, 3);
}

TEST_F(TitleAndPatterns, AnyOtherKeyNeedsTwoMoreEnters) {
    EXPECT_EQ(Run("px<Enter><Enter>h").exitCode, 0);
    EXPECT_EQ(Run("px<Enter>").exitCode, 3);
}

TEST_F(TitleAndPatterns, ThePicturesKeepTheMenuHighlightAndThePicturePage) {
    const auto result = Run("<Right>p<Esc><Enter><Enter>");
    EXPECT_EQ(result.exitCode, 3);
    const host::Snapshot& menu = result.Last();
    ASSERT_TRUE(menu.textMode);
    EXPECT_EQ(testing_support::AttributeAt(menu, 12, 39), "17");  // still on Plot F(x)
    // Pictures were drawn on the visible page before the menu came back.
    bool sawPicture = false;
    for (std::size_t i = 3; i + 1 < result.snapshots.size(); ++i) {
        sawPicture = sawPicture || !result.snapshots[i].textMode;
    }
    EXPECT_TRUE(sawPicture);
}

}  // namespace

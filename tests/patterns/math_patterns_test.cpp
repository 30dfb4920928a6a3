// The title at start-up and the math patterns of item P.
#include <gtest/gtest.h>

#include <cmath>

#include "golden/golden_cases.hpp"
#include "graphics/standard_frame.hpp"
#include "model/numeric_helpers.hpp"
#include "patterns/math_patterns.hpp"
#include "patterns/timed_pause.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/keyboard.hpp"
#include "platform/random.hpp"
#include "shell/program.hpp"
#include "support/graphics_fixture.hpp"
#include "support/program_session.hpp"
#include "support/watching_host.hpp"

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

// Which picture a page shows. A rose covers the screen with its background;
// a polygon sits in a thick blue circle on black; the grid's outermost
// ellipse is a thin line on black.
enum class Kind { Rose, Polygon, Grid };

Kind KindShown(const platform::Image& page) {
    if (page[0] != 0) return Kind::Rose;
    constexpr int kColumn = platform::kScreenWidth / 2;
    int y = 0;
    while (y < platform::kScreenHeight && page[y * platform::kScreenWidth + kColumn] == 0) ++y;
    const int top = y;
    const int colour = y < platform::kScreenHeight ? page[y * platform::kScreenWidth + kColumn] : 0;
    while (y < platform::kScreenHeight && page[y * platform::kScreenWidth + kColumn] == colour) ++y;
    return colour == 1 && y - top >= 2 ? Kind::Polygon : Kind::Grid;
}

TEST_F(Patterns, EachKindOfPictureIsToldApart) {
    Start(std::string(300, 'k'));
    int driver = platform::kDetect, mode = 0;
    platform::InitGraph(driver, mode, "");
    using Picture = void (*)(model::CalibrationRecord);
    const struct {
        Picture picture;
        Kind kind;
    } pictures[] = {{patterns::RosePattern, Kind::Rose},
                    {patterns::PolygonPattern, Kind::Polygon},
                    {patterns::EllipticGridPattern, Kind::Grid}};
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        for (const auto& p : pictures) {
            platform::SetRandomSeed(seed);
            platform::ClearDevice();
            p.picture(frame);
            EXPECT_EQ(KindShown(Display().pages[Display().activePage]), p.kind) << seed;
        }
    }
}

// One picture a visit: the key that stops the pictures arrives at the first
// pause. Each visit's picture must not follow from the one before: the kinds
// come 25/40, 14/40 and 1/40 of the time, and a kind repeats on the next
// visit only as often as chance has it (25/40 squared + 14/40 squared +
// 1/40 squared, about 0.51), and a rose follows a rose 25/40 of the time.
TEST_F(TitleAndPatterns, SuccessiveVisitsDrawIndependentPictures) {
    constexpr int kVisits = 300;
    std::string keys;
    for (int i = 0; i < kVisits; ++i) keys += "p<Enter><Enter>";
    keys += "h";
    host::HeadlessOptions options;
    options.script = host::ParseKeyScript(keys).groups;
    // The kind of each picture at the end of its pause.
    std::vector<Kind> shown;
    testing_support::WatchingHost counting(
        options, [&](const platform::DisplayAdapter& display, platform::WaitKind kind) {
            if (kind == platform::WaitKind::PauseEnd &&
                display.mode == platform::DisplayMode::Graphics) {
                shown.push_back(KindShown(display.pages[display.visualPage]));
            }
        });
    ASSERT_EQ(shell::RunProgram(counting), 0);
    // The title's rose and its brown page come first.
    ASSERT_EQ(shown.size(), kVisits + 2u);
    const std::vector<Kind> kinds(shown.begin() + 2, shown.end());
    int count[3] = {};
    int repeats = 0;
    int afterRose = 0, roseAfterRose = 0;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        ++count[static_cast<int>(kinds[i])];
        if (i == 0) continue;
        if (kinds[i] == kinds[i - 1]) ++repeats;
        if (kinds[i - 1] == Kind::Rose) {
            ++afterRose;
            roseAfterRose += kinds[i] == Kind::Rose;
        }
    }
    // Bounds of three and a half to four and a half standard deviations.
    EXPECT_NEAR(count[0], 187.5, 38);  // roses
    EXPECT_NEAR(count[1], 105, 38);    // polygons
    EXPECT_GE(count[2], 1);            // grids, about 7.5
    EXPECT_LE(count[2], 20);
    EXPECT_NEAR(repeats / double(kVisits - 1), 0.514, 0.13);
    ASSERT_GT(afterRose, 0);
    EXPECT_NEAR(roseAfterRose / double(afterRose), 0.625, 0.12);
}

// The pictures' pixels, pinned by hash for a few seeds and start times,
// recorded before the flood fill was made faster: how the fill works may
// change, never a pixel it paints. The rose's petal seeds often land outside
// the curve, so its fills cover most of the page as well as small petals.
std::string HashOfPage(const platform::Image& page) {
    return golden::HashText(page.data(), page.size());
}

TEST_F(Patterns, EachPictureKeepsItsPixels) {
    Start(std::string(100, 'k'));
    int driver = platform::kDetect, mode = 0;
    platform::InitGraph(driver, mode, "");
    using Picture = void (*)(model::CalibrationRecord);
    const Picture rose = [](model::CalibrationRecord f) {
        patterns::RosePattern(f, patterns::PetalSeed::FromSequence);
    };
    const struct {
        std::uint32_t seed;
        const char* rose;
        const char* polygon;
        const char* grid;
    } cases[] = {
        {1, "d798bd9ab3a6e824", "63cb37f61b6c0f24", "6e35f8ab1e398dca"},
        {7, "a73585f11e7243f3", "fe70ffe18581ebdb", "9a9fd3f225bfe5f2"},
        {1234, "ada94ebfe4052da1", "c1666921d8b22f31", "3a48b2e91c892599"},
        {99999, "9f45c73e538ab431", "5654f06467b7ec90", "0497ac6427184c96"},
        {4000000000u, "7508f2f8bd2086c9", "e40100732cd2212d", "a835ea87f2c40b84"},
    };
    for (const auto& c : cases) {
        const struct {
            Picture picture;
            const char* hash;
        } pictures[] = {{rose, c.rose},
                        {patterns::PolygonPattern, c.polygon},
                        {patterns::EllipticGridPattern, c.grid}};
        for (const auto& p : pictures) {
            platform::SetRandomSeed(c.seed);
            platform::ClearDevice();
            p.picture(frame);
            EXPECT_EQ(HashOfPage(Display().pages[Display().activePage]), p.hash) << c.seed;
        }
    }
}

// The title's rose, its brown page and the first picture of item P, for
// start times across the day up to just before midnight.
TEST_F(TitleAndPatterns, TheTitleAndTheFirstPictureKeepTheirPixels) {
    const struct {
        std::int64_t start;
        const char* rose;
        const char* title;
        const char* picture;
    } cases[] = {
        {0, "acfc76637950f573", "15ecc688e40cf55b", "86ff8817023e5add"},
        {12 * 3600 * 1000, "ad33b9628796c65d", "15ecc688e40cf55b", "8aff00f42e0ef985"},
        {12 * 3600 * 1000 + 10, "0cd62c9094b1e745", "15ecc688e40cf55b", "b46dbbeccefbf785"},
        {12 * 3600 * 1000 + 20, "a80e42d66718217f", "15ecc688e40cf55b", "ea072606fd269519"},
        {9 * 3600 * 1000 + 123450, "7fd9f53e9ae96b57", "15ecc688e40cf55b", "d21d7e510f73c384"},
        {17 * 3600 * 1000 + 45670, "ae32d9c53278d2bd", "15ecc688e40cf55b", "8ccf558e1838f4a3"},
        {23 * 3600 * 1000 + 3599990, "772c6140799b2287", "15ecc688e40cf55b", "196f73779bb0daa3"},
        {5 * 3600 * 1000 + 770, "3195136b331b9a47", "15ecc688e40cf55b", "4cf980ef80502c8e"},
    };
    for (const auto& c : cases) {
        const auto result = Run("p<Enter><Enter>h", 9, c.start);
        ASSERT_EQ(result.exitCode, 0) << c.start;
        ASSERT_GE(result.snapshots.size(), 4u) << c.start;
        ASSERT_FALSE(result.snapshots[3].textMode) << c.start;
        EXPECT_EQ(HashOfPage(result.snapshots[0].image), c.rose) << c.start;
        EXPECT_EQ(HashOfPage(result.snapshots[1].image), c.title) << c.start;
        EXPECT_EQ(HashOfPage(result.snapshots[3].image), c.picture) << c.start;
    }
}

}  // namespace

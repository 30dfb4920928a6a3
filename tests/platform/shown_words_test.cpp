// What a graphics page says: the drawing library's texts reach a host that
// asks for them, as lines, kept while their letters show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/drawing_recorder.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/graphics_library.hpp"
#include "platform/graphics_text.hpp"
#include "platform/machine.hpp"
#include "support/reading_host.hpp"

namespace {

using namespace platform;
using Lines = std::vector<std::string>;

// Runs the drawing library against a host that collects the texts it is told, and compares the
// resulting lines with what the screen should say. SetUp starts a machine on a new host, enters
// graphics mode and picks colour 14, so a test can write at once. Said then reads the host's lines
// for one page against the machine's current display, keeping their text and dropping colours and
// marks.
class ShownWordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = std::make_unique<testing_support::ReadingHost>(host::HeadlessOptions{});
        StartMachine(*host_);
        int driver = kDetect, mode = 0;
        InitGraph(driver, mode, "");
        ASSERT_EQ(GraphResult(), kGraphicsOk);
        SetColor(14);
    }
    Lines Said(int page = 0) {
        Lines lines;
        for (const ShownLine& line : host_->shown.LinesOf(TheMachine().display, page))
            lines.push_back(line.text);
        return lines;
    }

    std::unique_ptr<testing_support::ReadingHost> host_;
};

// Every pixel of rows top to bottom in the colour.
void PaintRows(int colour, int top, int bottom) {
    SetColor(colour);
    for (int y = top; y <= bottom; ++y) Line(0, y, kScreenWidth - 1, y);
    // Back to the tests' text colour: after PaintRows(0, ...) the next text would otherwise be
    // written in black on black.
    SetColor(14);
}

// A caption as the editor writes it: piece after piece from the current
// position, its exponent smaller and raised.
void WriteCaption() {
    SetTextStyle(kSmallFont, kHorizontalDirection, 4);
    MoveTo(40, 30);
    OutText("F(x) = ");
    OutText("-0.25");
    OutText("x");
    // The move is relative, so the exponent starts where the x ended, five pixels higher because y
    // grows downwards. The later +5 returns to the baseline for the last piece.
    MoveTo(GetX(), GetY() - 5);
    SetUserCharSize(3, 4, 3, 4);
    SetTextStyle(kSmallFont, kHorizontalDirection, kUserCharSize);
    OutText("2");
    MoveTo(GetX(), GetY() + 5);
    SetTextStyle(kSmallFont, kHorizontalDirection, 4);
    OutText(" + 1");
}

TEST_F(ShownWordsTest, PiecesWrittenOneAfterAnotherAreOneLineWithTheirExponentsRaised) {
    WriteCaption();
    EXPECT_EQ(Said(), Lines{"F(x) = -0.25x^2 + 1"});
}

TEST_F(ShownWordsTest, LettersInAnotherColourThanTheirLineAreMarked) {
    SetColor(15);
    MoveTo(10, 100);
    OutText("c1 = ");
    SetColor(14);
    OutText("-0.5");
    SetColor(15);
    OutText(" + 1");
    OutTextXY(10, 200, "plain");
    const std::vector<ShownLine> lines = host_->shown.LinesOf(TheMachine().display, 0);
    ASSERT_EQ(lines.size(), 2U);
    // The last two numbers bound the differently coloured letters, end excluded: "c1 = " fills
    // places 0 to 4, so "-0.5" runs from 5 to 9. A line of one colour has 0, 0.
    EXPECT_EQ(lines[0], (ShownLine{"c1 = -0.5 + 1", 15, 5, 9}));
    EXPECT_EQ(lines[1], (ShownLine{"plain", 15, 0, 0}));
}

TEST_F(ShownWordsTest, TextWrittenInTheBackgroundColourErases) {
    OutTextXY(100, 100, "1200");
    SetColor(0);
    OutTextXY(100, 100, "1200");
    EXPECT_EQ(Said(), Lines{});
}

TEST_F(ShownWordsTest, LinesReadTopToBottomAndEachLineLeftToRight) {
    OutTextXY(300, 100, "right");
    OutTextXY(10, 200, "below");
    OutTextXY(10, 100, "left");
    // Position decides, not the order of writing, and the wide gap between x 10 and 300 becomes a
    // single space.
    EXPECT_EQ(Said(), (Lines{"left right", "below"}));
}

TEST_F(ShownWordsTest, TextWrittenOverOlderTextTakesItsPlace) {
    OutTextXY(100, 100, "1200");
    // Clears the eight rows of the old letters; the shorter "12" alone would leave the final "00"
    // lit.
    PaintRows(0, 100, 107);
    OutTextXY(100, 100, "12");
    EXPECT_EQ(Said(), Lines{"12"});
}

TEST_F(ShownWordsTest, TextNoLongerShownIsGone) {
    const struct {
        const char* name;
        void (*erase)();
        Lines said;
    } cases[] = {
        {"painted over in black", [] { PaintRows(0, 90, 120); }, {"stays"}},
        {"painted over in another colour", [] { PaintRows(4, 90, 120); }, {"stays"}},
        {"the device cleared", [] { ClearDevice(); }, {}},
        {"its viewport cleared",
         [] {
             // Rows 90 to 120 hold the text at y 100 but not "stays" at y 10.
             SetViewPort(0, 90, 639, 120, true);
             ClearViewPort();
         },
         {"stays"}},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh host and screen, or texts of the previous case could count.
        SetUp();
        OutTextXY(100, 100, "Try again.");
        OutTextXY(100, 10, "stays");
        c.erase();
        EXPECT_EQ(Said(), c.said) << c.name;
    }
}

TEST_F(ShownWordsTest, ThePageDrawnOnIsTheOneThatSaysIt) {
    SetActivePage(1);
    OutTextXY(100, 100, "on page 1");
    EXPECT_EQ(Said(), Lines{});
    EXPECT_EQ(Said(1), Lines{"on page 1"});
}

TEST_F(ShownWordsTest, ALetterStandingInForPiReadsAsPi) {
    OutTextXY(100, 100, " n/2");
    // Changes only the words told, not the pixels: the drawn n is reported as pi, and the leading
    // blank is absent from the line.
    RetellLastText(" n/2", " \xE3/2");
    EXPECT_EQ(Said(), Lines{"\u03C0/2"});
}

TEST_F(ShownWordsTest, AHostThatDoesNotAskIsToldNothing) {
    testing_support::ReadingHost deaf(host::HeadlessOptions{}, TextReading::Ignored);
    StartMachine(deaf);
    int driver = kDetect, mode = 0;
    InitGraph(driver, mode, "");
    OutTextXY(100, 100, "unheard");
    RetellLastText("unheard", "unseen");
    EXPECT_TRUE(deaf.told.empty());
    // The deaf host ends with this test, so the machine goes back to the fixture's host first.
    StartMachine(*host_);
}

}  // namespace

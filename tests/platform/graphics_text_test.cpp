// Graphics text: sizes, justification and the current position.
#include <gtest/gtest.h>

#include "platform/graphics_drawing.hpp"
#include "platform/graphics_text.hpp"
#include "support/graphics_fixture.hpp"

namespace {

using namespace platform;

// Measures and draws text in the bitmap and stroked fonts, comparing the sizes reported with the
// box around the pixels lit. Style, user size and justification stay set between calls and
// together decide where and how large the next text is. No test sets a colour, so the text is
// looked for in the default, 15.
class GraphicsText : public testing_support::GraphicsTest {};

TEST_F(GraphicsText, TheBitmapFontIsEightByEightAndScalesByWholeFactors) {
    EXPECT_EQ(TextWidth("ABC"), 24);
    EXPECT_EQ(TextHeight("ABC"), 8);
    SetTextStyle(kDefaultFont, kHorizontalDirection, 2);
    EXPECT_EQ(TextWidth("ABC"), 48);
    SetUserCharSize(21, 17, 21, 17);
    SetTextStyle(kDefaultFont, kHorizontalDirection, kUserCharSize);
    // The bitmap font takes no fractions: 21/17 leaves the text 24 wide, not about 30.
    EXPECT_EQ(TextWidth("ABC"), 24);
}

TEST_F(GraphicsText, LeftTopTextStartsAtItsPointAndMovesTheCurrentPosition) {
    MoveTo(100, 50);
    OutText("HH");
    // Two letters of 8 pixels move the position from 100 to 116, just past the last column they
    // may light.
    EXPECT_EQ(GetX(), 116);
    const auto box = BoundsOf(15);
    EXPECT_GE(box.left, 100);
    EXPECT_LE(box.right, 115);
    EXPECT_GE(box.top, 50);
    EXPECT_LE(box.bottom, 57);
    SetTextJustify(kCentreText, kTopText);
    OutText("HH");
    EXPECT_EQ(GetX(), 116);  // only left-justified text moves it
}

TEST_F(GraphicsText, StrokedFontsHaveTheirDesignSizesAtOneToOne) {
    const struct {
        int font;
        int low, high;  // capital height in pixels
    } cases[] = {{kTriplexFont, 21, 23},
                 {kSmallFont, 6, 8},
                 {kSansSerifFont, 19, 23},
                 {kGothicFont, 19, 23}};
    for (const auto& c : cases) {
        ClearDevice();
        SetUserCharSize(1, 1, 1, 1);
        SetTextStyle(c.font, kHorizontalDirection, kUserCharSize);
        SetTextJustify(kLeftText, kBottomText);
        OutTextXY(100, 200, "H");
        const auto box = BoundsOf(15);
        // The range becomes a middle and a tolerance with one pixel to spare: 21 to 23 is checked
        // as 22 give or take 2.
        EXPECT_NEAR(box.bottom - box.top + 1, (c.low + c.high) / 2, (c.high - c.low) / 2 + 1)
            << "font " << c.font;
        EXPECT_EQ(box.bottom, 200) << "font " << c.font;  // on the baseline
        EXPECT_GE(TextHeight("H"), c.low);
        EXPECT_LE(TextHeight("H"), c.high);
    }
}

TEST_F(GraphicsText, UserSizesScaleAcrossAndDownApart) {
    SetTextStyle(kTriplexFont, kHorizontalDirection, kUserCharSize);
    SetUserCharSize(1, 1, 1, 1);
    const int width = TextWidth("Orvelline"), height = TextHeight("Orvelline");
    // The factors are 8/6 across and 8/4 down, and they act on the style already set.
    SetUserCharSize(8, 6, 8, 4);
    EXPECT_NEAR(TextWidth("Orvelline"), width * 8 / 6.0, 1);
    EXPECT_NEAR(TextHeight("Orvelline"), height * 2.0, 1);
    // A zero divisor across refuses the whole call, so the valid 5/5 down does not take effect
    // either.
    SetUserCharSize(0, 0, 5, 5);  // refused
    EXPECT_NEAR(TextHeight("Orvelline"), height * 2.0, 1);
}

TEST_F(GraphicsText, CentredTextIsCentredOnItsPoint) {
    SetUserCharSize(8, 6, 8, 4);
    SetTextStyle(kTriplexFont, kHorizontalDirection, kUserCharSize);
    SetTextJustify(kCentreText, 1);
    OutTextXY(320, 110, "HHH");
    const auto box = BoundsOf(15);
    EXPECT_NEAR((box.left + box.right) / 2.0, 320, 3);
    // At 8/4 a capital is about 44 pixels tall, so text placed by its top or bottom would miss by
    // about 22.
    EXPECT_NEAR((box.top + box.bottom) / 2.0, 110, 2);
}

}  // namespace

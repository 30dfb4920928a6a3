// The form lines of the F and G edit screens: every constant of every form in
// place, the current form in white, the selected field in the function colour.
#include <gtest/gtest.h>

#include "editor/editor_session.hpp"
#include "model/real48.hpp"

namespace {

using namespace editor_testing;

class FormLines : public EditorSession {};

TEST_F(FormLines, TheFirstFScreenShowsTheCaptionTheFiveLinesAndThePrompt) {
    const auto result = Session("d");
    const auto screens = GraphicsScreens(result);
    ASSERT_FALSE(screens.empty());
    const host::Snapshot& first = *screens.front();

    ReferencePage page;
    page.Line(40, 28,
              {T("F(x) = "), S("-0.25"), T("x"), Pow("2"), T(" + "), S("-0.5"), T("x"), T(" + "),
               S("1")},
              kYellow);
    page.TextAt(10, 70, "Use arrow keys to select a function and constants:", kYellow);
    for (int form = 2; form <= 5; ++form) {
        page.Line(40, LineY(form), StandardLine(form, "F(x) = "), kYellow);
    }
    page.Line(40, LineY(1), StandardLine(1, "F(x) = "), kWhite, 1, kYellow);
    page.TextAt(100, kPromptY, "Enter a number > -10000 and < 10000.", kWhite);
    EXPECT_TRUE(SameRows(first.image, page.Image(), 0, 349));
}

TEST_F(FormLines, TheGScreenUsesTheTrigonometricNameOfGNotOfItsSlots) {
    model::AssignText(StartSet().gTrigName, "cos");
    for (int form = 1; form <= 5; ++form) {
        model::AssignText(Slot(StartSet(), kG, form).slotTrigName, "tan");
    }
    const auto result = Session("e");
    const auto screens = GraphicsScreens(result);
    ASSERT_FALSE(screens.empty());
    const host::Snapshot& first = *screens.front();

    ReferencePage page;
    page.Line(40, 28,
              {T("G(x) = "), T("("), T("x"), T(" + "), S("2"), T(")"), T(" "), T("("), S("3"),
               T("x"), T(" + "), S("4"), T(")"), T(" "), T("("), S("5"), T("x"), T(")"), T(" ")},
              kLightBlue);
    page.TextAt(10, 70, "Use arrow keys to select a function and constants:", kLightBlue);
    for (int form : {1, 3, 4, 5}) {
        page.Line(40, LineY(form), StandardLine(form, "G(x) = ", "cos"), kLightBlue);
    }
    page.Line(40, LineY(2), StandardLine(2, "G(x) = "), kWhite, 1, kLightBlue);
    page.TextAt(100, kPromptY, "Enter a number > -10000 and < 10000.", kWhite);
    EXPECT_TRUE(SameRows(first.image, page.Image(), 0, 349));
}

TEST_F(FormLines, ALongerValueMovesEveryLaterFieldOfItsLine) {
    // c5 grows from "-0.25" to "-1234.567"; p5, now selected, and the echo of
    // the next typed text follow it.
    const auto result = Session("d-1234.567<Right>3");
    const auto screens = GraphicsScreens(result);
    ASSERT_GE(screens.size(), 2u);
    const host::Snapshot& typed = *screens.back();  // waiting after "3"

    Pieces line = StandardLine(1, "F(x) = ");
    line[2] = C("-1234.567");
    ReferencePage page;
    const auto places = page.Line(40, LineY(1), line, kWhite, 2, kYellow);
    page.Colour(kYellow);
    page.Move(places[1].x, LineY(1) - 21);
    page.SmallText("3");
    EXPECT_TRUE(SameRows(typed.image, page.Image(), LineY(1) - 28, LineY(1) + 14));
}

TEST_F(FormLines, ABaseShowsAsTheLetterEOnlyWhenItsTextIs2Point718) {
    struct Case {
        double base;
        Piece shown;
    };
    for (const Case& c : {Case{2.7182818, B("e")}, Case{2.718, B("e")}, Case{2.7, B("2.7")},
                          Case{0.5, B("0.5")}}) {
        Slot(StartSet(), kF, 5).coef[0] = model::ToReal48(c.base);
        const auto result = Session("d");
        const auto screens = GraphicsScreens(result);
        ASSERT_FALSE(screens.empty());
        Pieces line = StandardLine(5, "F(x) = ");
        line[7] = c.shown;
        ReferencePage page;
        page.Line(40, LineY(5), line, kYellow);
        EXPECT_TRUE(SameRows(screens.front()->image, page.Image(), LineY(5) - 28, LineY(5) + 14))
            << c.base;
    }
}

}  // namespace

// The form lines of the F and G edit screens: every constant of every form in
// place, the current form in white, the selected field in the function colour.
#include <gtest/gtest.h>

#include "editor/editor_session.hpp"
#include "model/real48.hpp"

namespace {

using namespace editor_testing;

class FormLines : public EditorSession {};

// The first screen of each editor: the caption, the instruction, the five
// form lines with the current one in white and its first field in the
// function's colour, and the prompt. G's lines take G's own trigonometric
// name, not the names its slots hold.
TEST_F(FormLines, TheFirstScreenShowsTheCaptionTheFiveLinesAndThePrompt) {
    model::AssignText(StartSet().gTrigName, "cos");
    for (int form = 1; form <= 5; ++form) {
        model::AssignText(Slot(StartSet(), kG, form).slotTrigName, "tan");
    }
    const struct {
        const char* keys;
        const char* label;
        int colour;
        int currentForm;
        const char* trigName;
        Pieces caption;
        // clang-format off
    } cases[] = {
        {"d", "F(x) = ", kYellow, 1, "sin",
         {T("F(x) = "), S("-0.25"), T("x"), Pow("2"), T(" + "), S("-0.5"), T("x"), T(" + "),
          S("1")}},
        {"e", "G(x) = ", kLightBlue, 2, "cos",
         {T("G(x) = "), T("("), T("x"), T(" + "), S("2"), T(")"), T(" "), T("("), S("3"), T("x"),
          T(" + "), S("4"), T(")"), T(" "), T("("), S("5"), T("x"), T(")"), T(" ")}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result = Session(c.keys);
        const auto screens = GraphicsScreens(result);
        ASSERT_FALSE(screens.empty());

        ReferencePage page;
        page.Line(40, 28, c.caption, c.colour);
        page.TextAt(10, 70, "Use arrow keys to select a function and constants:", c.colour);
        for (int form = 1; form <= 5; ++form) {
            if (form != c.currentForm) {
                page.Line(40, LineY(form), StandardLine(form, c.label, c.trigName), c.colour);
            }
        }
        page.Line(40, LineY(c.currentForm), StandardLine(c.currentForm, c.label), kWhite, 1,
                  c.colour);
        page.TextAt(100, kPromptY, "Enter a number > -10000 and < 10000.", kWhite);
        EXPECT_TRUE(SameRows(screens.front()->image, page.Image(), 0, 349));
    }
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
    for (const Case& c :
         {Case{2.7182818, B("e")}, Case{2.718, B("e")}, Case{2.7, B("2.7")}, Case{0.5, B("0.5")}}) {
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

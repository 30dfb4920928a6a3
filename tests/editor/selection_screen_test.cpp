// Moving the selection on the edit screens: forms with Up and Down, constants
// with Left and Right, leaving with Enter and Escape, and the H combination.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/editor_session.hpp"
#include "model/number_text.hpp"

namespace {

using namespace editor_testing;
using model::FunctionSet;

std::string Repeat(const std::string& key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += key;
    return keys;
}

// Literal kinds fall to the number instruction as well, which is also what a field number not
// found by KindOfField leads to.
const char* InstructionOf(Piece::Kind kind) {
    switch (kind) {
        case Piece::BaseField: return "Enter a number > 0 and < 20 or the symbol, e.";
        case Piece::PowerField: return "Enter a two digit fraction > -9 and < 9 such as 3/2.";
        case Piece::NameField: return "Enter one of the following: sin, cos, tan or ctn";
        default: return "Enter a number > -10000 and < 10000.";
    }
}

// Numbers the fields from 1 as ReferencePage::Line does, skipping literals and moves, so the
// prompt and the highlighted field agree. In form 1, field 12 is the last piece, a PowerField.
Piece::Kind KindOfField(const Pieces& line, int field) {
    int n = 0;
    for (const Piece& piece : line) {
        if (piece.kind >= Piece::NumberField && ++n == field) return piece.kind;
    }
    return Piece::Normal;
}

// The five standard lines of F with one of them current, and its prompt.
platform::Image FScreenLines(int form, int field, bool tryAgain) {
    ReferencePage page;
    for (int k = 1; k <= 5; ++k) {
        if (k != form) page.Line(40, LineY(k), StandardLine(k, "F(x) = "), kYellow);
    }
    const Pieces current = StandardLine(form, "F(x) = ");
    page.Line(40, LineY(form), current, kWhite, field, kYellow);
    page.TextAt(100, kPromptY, InstructionOf(KindOfField(current, field)), kWhite);
    // Continues in white from where TextAt left the current position, directly after the
    // instruction.
    if (tryAgain) page.Normal("  Try again.");
    // Returned by value, because the page is destroyed here and Image() gives only a reference.
    return page.Image();
}

struct MoveCase {
    std::string keys;  // after the first display of F
    int form;
    int field;
    bool tryAgain;  // the last key was refused
    // Lets the test framework name a failing case by its keys.
    friend std::ostream& operator<<(std::ostream& out, const MoveCase& c) { return out << c.keys; }
};

class Selection : public EditorSession, public ::testing::WithParamInterface<MoveCase> {};

// The last graphics screen is the one that was waiting for the added Escape, so it shows the state
// after the case's own keys. Only the form code may differ in the file: walking over fields must
// leave the constants the same byte for byte.
TEST_P(Selection, MovesWithinTheFormsAndFieldsAndMakesTheFormTheFunctionsForm) {
    const MoveCase& c = GetParam();
    const auto result = SaveSession("d" + c.keys + "<Esc>");
    const auto screens = GraphicsScreens(result);
    ASSERT_FALSE(screens.empty());
    // Rows from the first line's band to the prompt's.
    EXPECT_TRUE(SameRows(screens.back()->image, FScreenLines(c.form, c.field, c.tryAgain),
                         LineY(1) - 28, kPromptY + 14));
    FunctionSet expected = StartSet();
    expected.fForm = static_cast<std::int16_t>(c.form);
    EXPECT_TRUE(SavedIs(expected));
}

// Long runs of a key check where the selection stops: 15 Rights end on field 12 of form 1, 20 on
// field 13 of form 2, 10 on field 8 of form 3 and 9 on field 7 of form 5. An ignored Up on form 1
// keeps field 3 selected, while a real change of form goes to field 1. The text 12/3 is refused
// although its value, 4, is between -9 and 9.
INSTANTIATE_TEST_SUITE_P(
    Keys, Selection,
    ::testing::Values(
        MoveCase{"<Up>", 1, 1, false}, MoveCase{"<Left>", 1, 1, false},
        MoveCase{Repeat("<Down>", 6), 5, 1, false}, MoveCase{Repeat("<Right>", 15), 1, 12, false},
        MoveCase{"<Right><Right><Up>", 1, 3, false},
        MoveCase{"<Down><Right><Right><Right><Left>", 2, 3, false},
        MoveCase{"<Down>" + Repeat("<Right>", 20), 2, 13, false},
        MoveCase{"<Down><Down>" + Repeat("<Right>", 10), 3, 8, false},
        // From form 4 down to form 5 selects field 1, not the same field.
        MoveCase{"<Down><Down><Down><Right><Right><Right><Down>", 5, 1, false},
        MoveCase{"<Down><Down><Down><Down>" + Repeat("<Right>", 9), 5, 7, false},
        MoveCase{"<Right><Down><Up>", 1, 1, false},
        // A refused text blocks the move once; the next press moves.
        MoveCase{"abc<Right>", 1, 1, true}, MoveCase{"abc<Right><Right>", 1, 2, false},
        MoveCase{"abc<Down>", 1, 1, true}, MoveCase{"abc<Down><Down>", 2, 1, false},
        MoveCase{"<Right>12/3<Left>", 1, 2, true}, MoveCase{"<Down>k<Up>", 2, 1, true}));

TEST_F(EditorSession, AValueTypedBeforeAnIgnoredMoveIsStillStored) {
    const struct {
        std::string keys;
        // Makes in the expected set the one change the typed text should cause; the rest must stay
        // as it started.
        std::function<void(FunctionSet&)> stored;
        int form;
        // clang-format off
        Piece::Kind kind = Piece::NumberField;  // of the field selected at the end
    } cases[] = {
        {"7<Up>", [](FunctionSet& s) { Slot(s, kF, 1).coef[5] = model::ParseNumber("7").value; }, 1},
        {"5<Left>", [](FunctionSet& s) { Slot(s, kF, 1).coef[5] = model::ParseNumber("5").value; },
         1},
        {Repeat("<Down>", 4) + "3<Down>",
         [](FunctionSet& s) { Slot(s, kF, 5).coef[1] = model::ParseNumber("3").value; }, 5},
        {Repeat("<Right>", 11) + "4/3<Right>",
         [](FunctionSet& s) {
             // Eleven Rights reach field 12, the power after the closing brace. Its fraction is
             // kept at index 0, as a separate numerator and denominator, so 4/3 is stored without
             // dividing.
             Slot(s, kF, 1).expNum[0] = model::ToReal48(4);
             Slot(s, kF, 1).expDen[0] = model::ToReal48(3);
         },
         1, Piece::PowerField},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto result = SaveSession("d" + c.keys + "<Esc>");
        FunctionSet expected = StartSet();
        expected.fForm = static_cast<std::int16_t>(c.form);
        c.stored(expected);
        EXPECT_TRUE(SavedIs(expected)) << c.keys;
        // No "  Try again." after the field's instruction.
        const auto screens = GraphicsScreens(result);
        ASSERT_FALSE(screens.empty());
        ReferencePage page;
        page.TextAt(100, kPromptY, InstructionOf(c.kind), kWhite);
        EXPECT_TRUE(SameRows(screens.back()->image, page.Image(), kPromptY - 28, kPromptY + 14))
            << c.keys;
    }
}

struct LeaveCase {
    const char* keys;  // after the first display of F
    bool leaves;
    const char* stored;  // the text stored into c5, or null
};

TEST_F(EditorSession, EnterLeavesOnlyAfterAValidTextWhileEscapeAlwaysLeaves) {
    // clang-format off
    const LeaveCase cases[] = {
        {"<Enter>", true, nullptr},      {"<Esc>", true, nullptr},
        {"abc<Enter>", false, nullptr},  {"abc<Enter><Enter>", true, nullptr},
        {"abc<Esc>", true, nullptr},     {"7<Esc>", true, "7"},
        {"7<Enter>", true, "7"},         {"10000<Enter><Esc>", true, nullptr},
        {"10000<Esc>", true, nullptr},
    };
    // clang-format on
    for (const LeaveCase& c : cases) {
        // Letters reach the editor as typed text when it has not been left.
        const auto result = Session(std::string("d") + c.keys + "jh");
        // Once the editor is left, j saves and h quits with code 0. If it is still open, both
        // letters become typed text and the run ends with code 3, which is why this test calls
        // Session and not SaveSession, whose own check demands 0.
        EXPECT_EQ(result.exitCode, c.leaves ? 0 : 3) << c.keys;
        if (!c.leaves) {
            const auto screens = GraphicsScreens(result);
            ASSERT_GE(screens.size(), 2u);
            ReferencePage page;
            page.TextAt(100, kPromptY, "Enter a number > -10000 and < 10000.", kWhite);
            page.Normal("  Try again.");
            // The screen waiting for the key after Enter.
            const host::Snapshot& afterEnter = *screens[screens.size() - 3];
            EXPECT_TRUE(SameRows(afterEnter.image, page.Image(), kPromptY - 28, kPromptY + 14))
                << c.keys;
            // The j went to the editor and not to the menu, so there is no saved file to check.
            continue;
        }
        FunctionSet expected = StartSet();
        // Null means c5 must keep its old value, as with 10000, which is refused because the upper
        // limit is itself excluded.
        if (c.stored != nullptr) Slot(expected, kF, 1).coef[5] = model::ParseNumber(c.stored).value;
        EXPECT_TRUE(SavedIs(expected)) << c.keys;
    }
}

TEST_F(EditorSession, BrowsingFormsKeepsEveryConstantAndLeavesTheLastFormSelected) {
    // F starts on form 1 and G on form 2, so two Downs lead to 3 and 4. Four Downs on G stop at 5.
    // The last case goes from 1 to 4 and back to 3, and leaves with Enter instead of Escape.
    const struct {
        const char* keys;
        model::Function which;
        int form;
    } cases[] = {{"d<Down><Down><Esc>", kF, 3},
                 {"e<Down><Down><Esc>", kG, 4},
                 {"e<Down><Down><Down><Down><Esc>", kG, 5},
                 {"d<Down><Down><Down><Up><Enter>", kF, 3}};
    for (const auto& c : cases) {
        SaveSession(c.keys);
        FunctionSet expected = StartSet();
        (c.which == kF ? expected.fForm : expected.gForm) = static_cast<std::int16_t>(c.form);
        EXPECT_TRUE(SavedIs(expected)) << c.keys;
    }
}

// The H screen with the combination `current` in white.
platform::Image HScreen(int current) {
    ReferencePage page;
    // Captions are shorter than the form lines: terms with a zero constant and powers of 1 are
    // left out, and the power 2/1 is written as 2, since Pow without a denominator draws no slash.
    page.Line(
        70, 28,
        {T("F(x) = "), S("-0.25"), T("x"), Pow("2"), T(" + "), S("-0.5"), T("x"), T(" + "), S("1")},
        kYellow);
    page.Line(70, 70,
              {T("G(x) = "), T("("), T("x"), T(" + "), S("2"), T(")"), T(" "), T("("), S("3"),
               T("x"), T(" + "), S("4"), T(")"), T(" "), T("("), S("5"), T("x"), T(")"), T(" ")},
              kLightBlue);
    page.TextAt(70, 105, "Select a function by using the arrow keys:", kMagenta);
    const char* texts[] = {"H(x) = F(x) + G(x)", "H(x) = F(x) - G(x)", "H(x) = G(x) - F(x)",
                           "H(x) = F(x) * G(x)", "H(x) = F(x) / G(x)", "H(x) = G(x) / F(x)",
                           "H(x) = F(G(x))",     "H(x) = G(F(x))"};
    for (int i = 1; i <= 8; ++i) {
        // The combinations count from 1, so the first is at y = 133 and the eighth at 329, and a
        // current value outside 1 to 8 leaves all of them magenta.
        page.TextAt(100, 28 * i + 105, texts[i - 1], i == current ? kWhite : kMagenta);
    }
    return page.Image();
}

class HSelection : public EditorSession {};

TEST_F(HSelection, TheScreenShowsBothCaptionsAndTheEightCombinations) {
    StartSet().hCombination = 6;
    const auto result = Session("f");
    const auto screens = GraphicsScreens(result);
    ASSERT_FALSE(screens.empty());
    EXPECT_TRUE(SameRows(screens.front()->image, HScreen(6), 0, 349));
}

TEST_F(HSelection, UpAndDownStoreTheCombinationAtOnceWithinOneToEight) {
    // Each case starts at 3. Four Ups would pass 1 and six Downs would pass 8, so both stop at the
    // end of the list. The last two cases hold keys this screen ignores, so the 3 stays.
    const struct {
        std::string keys;
        int combination;
    } cases[] = {{Repeat("<Up>", 4), 1},
                 {Repeat("<Down>", 6), 8},
                 {"<Down><Up><Down>", 4},
                 {"<Left><Right><F1>", 3},
                 {"x5<Tab><Backspace>", 3}};
    for (const auto& c : cases) {
        StartSet().hCombination = 3;
        const auto result = SaveSession("f" + c.keys + "<Esc>");
        const auto screens = GraphicsScreens(result);
        ASSERT_FALSE(screens.empty());
        EXPECT_TRUE(SameRows(screens.back()->image, HScreen(c.combination), 0, 349)) << c.keys;
        FunctionSet expected = StartSet();
        expected.hCombination = static_cast<std::int16_t>(c.combination);
        EXPECT_TRUE(SavedIs(expected)) << c.keys;
    }
}

TEST_F(HSelection, EnterLeavesKeepingTheCombinationAndOtherKeysChangeNothing) {
    const auto result = SaveSession("f<Down>xy7<Enter>");
    EXPECT_EQ(Saved().hCombination, 2);
    const auto screens = GraphicsScreens(result);
    // The five are the screens waiting for Down, x, y, 7 and Enter. Number 0 still shows the old
    // combination and number 1 the new one; 2 to 4 follow the ignored keys and must match number 1
    // exactly.
    ASSERT_EQ(screens.size(), 5u);  // one per key read
    for (std::size_t i = 2; i < screens.size(); ++i) {
        EXPECT_EQ(screens[i]->image, screens[1]->image) << i;
    }
}

}  // namespace

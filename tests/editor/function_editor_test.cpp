// Main-menu items D, E and F as a whole: the first display, leaving, and any
// function file the editor may be given.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor/editor_session.hpp"
#include "model/number_text.hpp"
#include "support/random_bytes.hpp"

namespace {

using namespace editor_testing;
using model::FunctionSet;

// SavedIs compares bytes, so an expected constant has to be the exact Real48 that parsing the text
// gives, not a conversion of a nearby double.
model::Real48 Parsed(const char* text) { return model::ParseNumber(text).value; }

class FunctionEditor : public EditorSession {};

// Leaving at once stores field 1 as its display text reads: 1.23456 shows as 1.235, and the file
// then holds 1.235. A value whose text is refused keeps its old bytes: -9999.9996 rounds to
// -10000, which is not above the lower limit.
TEST_F(FunctionEditor, TheFirstConstantIsEnteredAgainFromItsOwnDisplayText) {
    const struct {
        char editor;
        int form;
        // clang-format off
        double value;        // of field 1 in the file
        const char* stored;  // the text it is stored as; null: kept as it was
    } cases[] = {
        {'d', 1, 1.23456, "1.235"},   {'d', 3, 2.7182818, "2.718"}, {'d', 2, 0.00004, "0"},
        {'d', 4, -0.00004, "-0"},     {'d', 1, 12345, nullptr},     {'d', 5, -1e30, nullptr},
        {'e', 2, 1.23456, "1.235"},   {'e', 1, -9999.9996, nullptr},
    };
    // clang-format on
    for (const auto& c : cases) {
        const model::Function which = c.editor == 'd' ? kF : kG;
        // The start set lives through all the cases, so it is rebuilt to drop the constant set by
        // the case before.
        StartSet() = {};
        model::SetStandardValues(StartSet());
        (which == kF ? StartSet().fForm : StartSet().gForm) = static_cast<std::int16_t>(c.form);
        // The index in coef of field 1: 5 in form 1, 1 in the other forms.
        const int first = c.form == 1 ? 5 : 1;
        Slot(StartSet(), which, c.form).coef[first] = model::ToReal48(c.value);
        const auto result = SaveSession(std::string(1, c.editor) + "<Esc>");

        FunctionSet expected = StartSet();
        if (c.stored != nullptr) Slot(expected, which, c.form).coef[first] = Parsed(c.stored);
        EXPECT_TRUE(SavedIs(expected)) << c.editor << " " << c.value;
        // Refused or not, the first display asks without "  Try again.".
        const auto screens = GraphicsScreens(result);
        ASSERT_FALSE(screens.empty());
        ReferencePage page;
        page.TextAt(100, kPromptY, "Enter a number > -10000 and < 10000.", kWhite);
        EXPECT_TRUE(SameRows(screens.front()->image, page.Image(), kPromptY - 28, kPromptY + 14))
            << c.editor << " " << c.value;
    }
}

TEST_F(FunctionEditor, LeavingAnyEditScreenShowsTheMainMenuAgain) {
    const auto result = Session("d<Esc>e<Enter>f<Esc>f<Enter>h");
    EXPECT_EQ(result.exitCode, 0);
    int menus = 0;
    // Starts at 3 so that the snapshot before it is at least number 2, past the title. Each change
    // from graphics to text counts as one return to the menu, four for the four screens opened.
    for (std::size_t i = 3; i < result.snapshots.size(); ++i) {
        const host::Snapshot& snapshot = result.snapshots[i];
        if (!result.snapshots[i - 1].textMode && snapshot.textMode) {
            EXPECT_EQ(testing_support::TextAt(snapshot, 2, 33, 9), "MAIN MENU") << i;
            ++menus;
        }
    }
    EXPECT_EQ(menus, 4);
}

TEST_F(FunctionEditor, EachFormKeepsItsOwnConstantsWhenTheFormChanges) {
    // The 5 goes into field 1 of form 1, Down moves to form 2 where the 6 goes into field 1, and
    // Up returns to form 1, so the saved form is the one the set started with.
    const auto result = SaveSession("d5<Down>6<Up><Esc>");
    FunctionSet expected = StartSet();
    Slot(expected, kF, 1).coef[5] = Parsed("5");
    Slot(expected, kF, 2).coef[1] = Parsed("6");
    EXPECT_TRUE(SavedIs(expected));

    const auto screens = GraphicsScreens(result);
    ASSERT_FALSE(screens.empty());
    Pieces first = StandardLine(1, "F(x) = "), second = StandardLine(2, "F(x) = ");
    first[2] = C("5");
    second[3] = C("6");
    ReferencePage page;
    page.Line(40, LineY(2), second, kYellow);
    page.Line(40, LineY(1), first, kWhite, 1, kYellow);
    // Rows 84 to 168 hold just the first two form lines, so the others need not be painted.
    EXPECT_TRUE(SameRows(screens.back()->image, page.Image(), LineY(1) - 28, LineY(2) + 14));
}

// Keys that visit every field of every form, typing good and bad texts.
std::string BusyKeys() {
    std::string keys;
    for (int form = 1; form <= 5; ++form) {
        // 13 is the field count of form 2, the longest. The texts take turns: step 1 types -3/2,
        // step 2 e, step 3 abc. A refused text holds the selection back, so the step number isn't
        // always the number of the field reached.
        for (int field = 1; field <= 13; ++field) {
            keys += (field % 3 == 0 ? "abc" : field % 3 == 1 ? "-3/2" : "e");
            keys += "<Right>";
        }
        keys += "9999.9<Backspace><Left>sin<Down>";
    }
    // Escape leaves even after a refused text, so the keys that follow reach the main menu.
    return keys + "<Up><Up><Up>.<Esc>";
}

TEST_F(FunctionEditor, AnyFunctionFileCanBeEditedAndSaved) {
    keepSnapshots_ = false;  // only the saved file is looked at
    for (unsigned seed = 1; seed <= 16; ++seed) {
        const auto bytes = testing_support::RandomArray<model::kFunctionSetSize>(seed);
        StartSet() = model::DecodeFunctionSet(bytes);
        // All three screens are opened because the checks below cover the F form, the G form and
        // the H combination, any of which may start out of range.
        const auto result = SaveSession("d" + BusyKeys() + "e" + BusyKeys() +
                                        "f<Up><Down><Down><Esc>");
        EXPECT_EQ(result.exitCode, 0) << seed;
        const FunctionSet saved = Saved();
        EXPECT_TRUE(model::IsFormKind(saved.fForm)) << seed;
        EXPECT_TRUE(model::IsFormKind(saved.gForm)) << seed;
        EXPECT_TRUE(model::IsHCombination(saved.hCombination)) << seed;
    }
}

TEST_F(FunctionEditor, CodesOutOfRangeAreEditedAsTheNearestFormAndCombination) {
    // The same code is held to different limits: 6 becomes form 5, the last form, but stays
    // combination 6, as there are eight of those.
    const struct {
        int code, form, combination;
    } cases[] = {{0, 1, 1}, {6, 5, 6}, {-1, 1, 1}, {9, 5, 8}, {32767, 5, 8}, {-32768, 1, 1}};
    for (const auto& c : cases) {
        model::SetStandardValues(StartSet());
        StartSet().fForm = StartSet().gForm = StartSet().hCombination = static_cast<std::int16_t>(
            c.code);
        SaveSession("d<Esc>e<Esc>f<Esc>");
        const FunctionSet saved = Saved();
        EXPECT_EQ(saved.fForm, c.form) << c.code;
        EXPECT_EQ(saved.gForm, c.form) << c.code;
        EXPECT_EQ(saved.hCombination, c.combination) << c.code;
    }
}

TEST_F(FunctionEditor, ExtremeConstantsAndStringsAreShownWithoutHarm) {
    FunctionSet& set = StartSet();
    model::Real48 largest, smallestNegative;
    // The two values differ only in the top bit of the last byte, the sign bit of a Real48.
    largest.bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    smallestNegative.bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    for (const model::Function which : {kF, kG}) {
        for (int form = 1; form <= 5; ++form) {
            model::FormSlot& slot = Slot(set, which, form);
            for (int k = 0; k < 10; ++k) {
                slot.coef[k] = k % 2 == 0 ? largest : smallestNegative;
                slot.expNum[k] = largest;
                slot.expDen[k] = model::ToReal48(0);
            }
            slot.varLetter = '\0';
        }
    }
    set.fTrigName.length = set.gTrigName.length = 255;
    set.fTrigName.chars.fill('\xFF');
    set.gTrigName.chars.fill('\x01');
    // Form 3 is the one whose line shows the trigonometric name, so the odd names set above are
    // drawn on the first display.
    set.fForm = 3;
    set.gForm = 3;
    const auto result = SaveSession("d" + BusyKeys() + "e" + BusyKeys() + "f<Esc>");
    EXPECT_EQ(result.exitCode, 0);
}

}  // namespace

// The main menu as the user sees it, driven through whole-program sessions.
#include <gtest/gtest.h>

#include <string>

#include "storage/file_list.hpp"
#include "shell/main_menu.hpp"
#include "support/program_session.hpp"

namespace {

using testing_support::AttributeAt;
using testing_support::ProgramFolder;
using testing_support::SpanHasAttribute;
using testing_support::TextAt;

// In these two-digit attributes the first digit is the foreground colour and the second the
// background, so "17" is colour 1 on colour 7.
constexpr const char* kHighlight = "17";  // blue on light grey
constexpr const char* kNormal = "F1";     // white on blue

// The text of the item drawn highlighted, or "" when none is.
std::string HighlightedItem(const host::Snapshot& snapshot) {
    // Probes the first cell of each item position and appends instead of returning at the first
    // hit, so two highlighted items would give a joined text that equals no expected item. Left
    // texts are 27 characters wide and right ones 36. Row 20 has no left item but is probed too,
    // so a bar straying there shows up as blanks.
    std::string found;
    for (int row = 6; row <= 20; row += 2) {
        if (AttributeAt(snapshot, row, 6) == kHighlight) found += TextAt(snapshot, row, 6, 27);
        if (AttributeAt(snapshot, row, 39) == kHighlight) found += TextAt(snapshot, row, 39, 36);
    }
    return found;
}

class MainMenu : public ProgramFolder {};

TEST_F(MainMenu, ShowsEveryItemAtItsPlaceInWhiteOnBlue) {
    // F1 names no item, so the menu stays as first drawn and the script then runs out, leaving
    // that screen as the last snapshot.
    const auto result = Run("<F1>");
    const host::Snapshot& menu = result.Last();
    EXPECT_EQ(TextAt(menu, 2, 33, 9), "MAIN MENU");
    EXPECT_EQ(TextAt(menu, 4, 6, 65),
              "Select an option using the arrow keys.  Then press the enter key.");
    const struct {
        int row, column;
        std::string text;
        // clang-format off
    } items[] = {
        {6, 6, "Introduction ............ A"},   {8, 6, "Operating instructions .. B"},
        {10, 6, "Calibrate screen ........ C"},  {12, 6, "Edit F(x) ............... D"},
        {14, 6, "Edit G(x) ............... E"},  {16, 6, "Edit H(x) ............... F"},
        {18, 6, "Quit .................... H"},
        {6, 39, "Select, create or delete a file .. I"},
        {8, 39, "Save (File: DEFAULT.ZQN) ......... J"},
        {10, 39, "Select plot parameters ........... K"},
        {12, 39, "Plot F(x) ........................ L"},
        {14, 39, "Plot G(x) ........................ M"},
        {16, 39, "Plot H(x) ........................ N"},
        {18, 39, "Plot F(x) and G(x) ............... O"},
        {20, 39, "Math patterns .................... P"},
    };
    // clang-format on
    for (const auto& item : items) {
        EXPECT_EQ(TextAt(menu, item.row, item.column, static_cast<int>(item.text.size())),
                  item.text)
            << "row " << item.row;
    }
    // Nothing else is written, and the whole screen is white on blue but for
    // the highlight bar, which is one cell wider than its text.
    EXPECT_EQ(TextAt(menu, 20, 6, 27), std::string(27, ' '));
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            // The starting highlight is on item D at row 12. Its text fills columns 6 to 32, so
            // the bar ends at column 33.
            const bool inBar = row == 12 && column >= 6 && column <= 33;
            EXPECT_EQ(AttributeAt(menu, row, column), inBar ? kHighlight : kNormal)
                << "row " << row << " column " << column;
        }
    }
}

struct HighlightCase {
    const char* keys;
    const char* highlighted;
    // GoogleTest prints the parameter with this when a case fails, so the report shows the key
    // script.
    friend std::ostream& operator<<(std::ostream& out, const HighlightCase& c) {
        return out << c.keys;
    }
};

class MenuHighlight : public ProgramFolder, public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(MenuHighlight, MovesWithinTheGridWithoutWrapping) {
    const auto result = Run(GetParam().keys);
    // Exit code 3 is the script running out while the program waits for a key, so no key in the
    // case has quit the program.
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(HighlightedItem(result.Last()), GetParam().highlighted) << GetParam().keys;
}

// Each case starts on D, row 12 on the left. Four times Up passes C and B, reaches A and stops
// there. Right keeps the row, so D leads to L and C to K. The right column goes one row further
// down, to P on row 20, where Left finds no item beside it and the highlight stays.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuHighlight,
    ::testing::Values(
        HighlightCase{"<F1>", "Edit F(x) ............... D"},
        HighlightCase{"<Up><Up><Up><Up>", "Introduction ............ A"},
        HighlightCase{"<Down><Down><Down><Down>", "Quit .................... H"},
        HighlightCase{"<Left>", "Edit F(x) ............... D"},
        HighlightCase{"<Right>", "Plot F(x) ........................ L"},
        HighlightCase{"<Right><Right>", "Plot F(x) ........................ L"},
        HighlightCase{"<Right><Up><Up><Up><Up>", "Select, create or delete a file .. I"},
        HighlightCase{"<Right><Down><Down><Down><Down><Down>",
                      "Math patterns .................... P"},
        HighlightCase{"<Right><Down><Down><Down><Down><Left>",
                      "Math patterns .................... P"},
        HighlightCase{"<Down><Down><Down><Right>", "Plot F(x) and G(x) ............... O"},
        HighlightCase{"<Down><Down><Down><Right><Left>", "Quit .................... H"},
        HighlightCase{"<Up><Right>", "Select plot parameters ........... K"},
        // Keys that name no item, and extended keys other than the arrows.
        HighlightCase{"1q Zg<Home><End><F10><PgDn><Ins><Del><Tab><Backspace>",
                      "Edit F(x) ............... D"}));

TEST_F(MainMenu, ALetterChoosesItsItemAtOnceAndTheHighlightStays) {
    WriteText("ZQ_INTRO.TXT", "Only line\r\n");
    // Right moves the highlight to L, the letter opens the introduction and Enter leaves it again.
    // Had the letter moved the highlight, the menu would come back with A marked.
    const auto result = Run("<Right>a<Enter>");
    const host::Snapshot* viewer = testing_support::LastShowing(result, "Only line");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(HighlightedItem(result.Last()), "Plot F(x) ........................ L");
}

TEST_F(MainMenu, EscapeConfirmsTheHighlightedItemLikeEnter) {
    WriteText("ZQ_INTRO.TXT", "Only line\r\n");
    for (const char* confirm : {"<Enter>", "<Esc>"}) {
        // Three times Up goes from D to A. The confirming key under test opens the viewer and the
        // last Enter closes it, so the final snapshot is the menu again.
        const auto result = Run(std::string("<Up><Up><Up>") + confirm + "<Enter>");
        EXPECT_NE(testing_support::LastShowing(result, "Only line"), nullptr) << confirm;
        EXPECT_EQ(HighlightedItem(result.Last()), "Introduction ............ A") << confirm;
    }
}

TEST_F(MainMenu, QuitEndsOnAClearedNormalTextScreen) {
    for (const char* keys : {"h", "H", "<Down><Down><Down><Enter>"}) {
        const auto result = Run(keys);
        EXPECT_EQ(result.exitCode, 0) << keys;
        const host::Snapshot& end = result.Last();
        ASSERT_TRUE(end.textMode);
        for (int row = 1; row <= 25; ++row) {
            EXPECT_EQ(TextAt(end, row, 1, 80), std::string(80, ' '));
            EXPECT_TRUE(SpanHasAttribute(end, row, 1, 80, "70"));
        }
        // The snapshot counts the cursor from 0, unlike TextAt, whose rows and columns start at 1,
        // so this is the top left corner.
        EXPECT_EQ(end.cursorRow, 0);
        EXPECT_EQ(end.cursorColumn, 0);
    }
}

TEST(SaveLabel, NamesTheCurrentFileInThirtySixCharacters) {
    storage::FileList list;
    storage::ClearFileList(list);
    // Names are stored padded with blanks to ten characters, and the label has to drop that
    // padding. The dots take up the difference: 16 less the name's length, so DEFAULT gets 9, A
    // gets 15 and entry 0, left as cleared, gets 16.
    list[1] = "A         ";
    list[2] = "DEFAULT   ";
    list[3] = "LONGNAME  ";
    const struct {
        std::int16_t index;
        const char* label;
    } cases[] = {
        {2, "Save (File: DEFAULT.ZQN) ......... J"},
        {1, "Save (File: A.ZQN) ............... J"},
        {0, "Save (File: .ZQN) ................ J"},
        {3, "Save (File: LONGNAME.ZQN) ........ J"},
    };
    for (const auto& c : cases) {
        const std::string label = shell::SaveLabel(list, c.index);
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(label.size(), 36u);
    }
}

TEST(UpperCaseLetter, ChangesOnlySmallLetters) {
    const struct {
        // '`' and '{' are the neighbours of 'a' and 'z' in ASCII, so a range test that is off by
        // one would change them.
        char in, out;
    } cases[] = {{'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'1', '1'}, {'{', '{'}, {'`', '`'}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(shell::UpperCaseLetter(c.in), c.out) << c.in;
}

}  // namespace

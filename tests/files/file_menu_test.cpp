// The file menu screen: the names in rows of six, the option lines, and the
// highlight bar moved by the arrow keys, seen through whole-program sessions.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/file_menu_session.hpp"

namespace {

using testing_support::AttributeAt;
using testing_support::FileHighlight;
using testing_support::FileMenuFolder;
using testing_support::Showing;
using testing_support::ShowsFileMenu;
using testing_support::TextAt;

std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

const std::string kOptions1 =
    "     Create ..... 1     Delete ..... 2     Rename ..... 3     Load ....... 4";
const std::string kOptions2 = "     Main menu .. 5     Quit ....... 6";

class FileMenuScreen : public FileMenuFolder {
protected:
    host::Snapshot LastMenu(const testing_support::SessionResult& result) {
        const auto menus = Showing(result, ShowsFileMenu);
        EXPECT_FALSE(menus.empty());
        return menus.empty() ? host::Snapshot{} : menus.back();
    }
};

TEST_F(FileMenuScreen, ListsTheNamesAndOptionsWithTheCurrentFileHighlighted) {
    WriteText("MY_1.ZQN", "");
    const auto result = Run("i");
    EXPECT_EQ(result.exitCode, 3);
    const host::Snapshot menu = LastMenu(result);
    ASSERT_TRUE(menu.textMode);
    const std::vector<std::string> lines = {
        "  First, select a file by using the arrow keys:",
        "",
        "      DEFAULT     MY_1        STANDARD  ",
        "",
        "",
        "  Next, select an option by entering its number:",
        "",
        kOptions1,
        kOptions2,
    };
    for (int line = 1; line <= 25; ++line) {
        const std::string expected = line <= 9 ? lines[line - 1] : "";
        EXPECT_EQ(menu.textLines[line - 1], Padded(expected)) << "line " << line;
    }
    // White on blue everywhere but the 11-column bar on DEFAULT.
    for (int line = 1; line <= 25; ++line) {
        for (int column = 1; column <= 80; ++column) {
            const bool inBar = line == 3 && column >= 7 && column <= 17;
            EXPECT_EQ(AttributeAt(menu, line, column), inBar ? "17" : "F1")
                << "line " << line << " column " << column;
        }
    }
    // The cursor waits at column 76 of the "Main menu" line.
    EXPECT_EQ(menu.cursorRow, 8);
    EXPECT_EQ(menu.cursorColumn, 75);
}

TEST_F(FileMenuScreen, NamesAreInCharacterOrderAndNamesAfterTheCapitalsAreNotShown) {
    for (const char* name : {"ABC.ZQN", "~TILDE.ZQN", "AB.ZQN", "A1.ZQN"}) WriteText(name, "");
    const host::Snapshot menu = LastMenu(Run("i"));
    EXPECT_EQ(menu.textLines[2],
              Padded("      A1          AB          ABC         DEFAULT     STANDARD    "));
    for (const std::string& line : menu.textLines) {
        EXPECT_EQ(line.find("TILDE"), std::string::npos) << line;
    }
    EXPECT_EQ(menu.textLines[7], Padded(kOptions1));
}

// Seven names: A1 AB ABC DEFAULT MY_1 STANDARD on line 3, Z9 alone on line 4.
struct MoveCase {
    const char* keys;
    const char* name;
    int line, column;
    friend std::ostream& operator<<(std::ostream& out, const MoveCase& c) { return out << c.keys; }
};

class FileHighlightMoves : public FileMenuScreen, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(FileHighlightMoves, StaysOnTheNamesWithoutWrapping) {
    for (const char* name : {"A1.ZQN", "AB.ZQN", "ABC.ZQN", "MY_1.ZQN", "Z9.ZQN"}) {
        WriteText(name, "");
    }
    const MoveCase& c = GetParam();
    const auto result = Run(std::string("i") + c.keys);
    EXPECT_EQ(result.exitCode, 3);
    const auto menus = Showing(result, ShowsFileMenu);
    ASSERT_FALSE(menus.empty());
    const host::Snapshot& menu = menus.back();
    const auto bar = FileHighlight(menu);
    EXPECT_EQ(bar.name, c.name);
    EXPECT_EQ(bar.line, c.line);
    EXPECT_EQ(bar.column, c.column);
    EXPECT_EQ(bar.width, 11);
    // The names the bar left are written back; nothing else changes.
    EXPECT_EQ(menu.textLines, menus.front().textLines);
    EXPECT_EQ(menu.textLines[3], Padded("      Z9          "));
    EXPECT_EQ(menu.cursorRow, 9);
    EXPECT_EQ(menu.cursorColumn, 75);
}

INSTANTIATE_TEST_SUITE_P(
    SevenNames, FileHighlightMoves,
    ::testing::Values(MoveCase{"", "DEFAULT", 3, 43}, MoveCase{"<Right>", "MY_1", 3, 55},
                      MoveCase{"<Right><Right><Right>", "STANDARD", 3, 67},
                      MoveCase{"<Left><Left><Left><Left>", "A1", 3, 7},
                      MoveCase{"<Up>", "DEFAULT", 3, 43},
                      // Down from any column of the first row lands on the one name below.
                      MoveCase{"<Down>", "Z9", 4, 7},
                      MoveCase{"<Left><Left><Left><Down>", "Z9", 4, 7},
                      MoveCase{"<Right><Right><Down>", "Z9", 4, 7},
                      MoveCase{"<Down><Right>", "Z9", 4, 7}, MoveCase{"<Down><Down>", "Z9", 4, 7},
                      // The column went to that name's, and stays there on the way up.
                      MoveCase{"<Down><Up>", "A1", 3, 7},
                      // Keys that are no option and extended keys other than the arrows.
                      MoveCase{"x07<Esc><Backspace> <Home><End><PgDn><F1>", "DEFAULT", 3, 43}));

TEST_F(FileMenuScreen, NinetySixNamesFillTheScreenToTheLastLineWithoutScrolling) {
    for (int i = 1; i <= 94; ++i) {
        const std::string number = std::to_string(1000 + i).substr(1);
        WriteText("N" + number + ".ZQN", "");
    }
    // With DEFAULT and STANDARD, 96 names. DEFAULT is entry 1: fifteen rows
    // down (one more does nothing), then to the right edge, entry 96.
    std::string keys = "i";
    for (int i = 0; i < 16; ++i) keys += "<Down>";
    for (int i = 0; i < 6; ++i) keys += "<Right>";
    const auto result = Run(keys);
    const host::Snapshot menu = LastMenu(result);
    EXPECT_EQ(menu.textLines[0], Padded(std::string(testing_support::kFileMenuTitle)));
    EXPECT_EQ(
        menu.textLines[2],
        Padded("      DEFAULT     N001        N002        N003        N004        N005      "));
    EXPECT_EQ(
        menu.textLines[17],
        Padded("      N090        N091        N092        N093        N094        STANDARD  "));
    EXPECT_EQ(menu.textLines[18], Padded(""));
    EXPECT_EQ(menu.textLines[19], Padded(""));
    EXPECT_EQ(menu.textLines[20], Padded("  Next, select an option by entering its number:"));
    EXPECT_EQ(menu.textLines[22], Padded(kOptions1));
    EXPECT_EQ(menu.textLines[23], Padded(kOptions2));
    EXPECT_EQ(menu.textLines[24], Padded(""));
    const auto bar = FileHighlight(menu);
    EXPECT_EQ(bar.name, "STANDARD");
    EXPECT_EQ(bar.line, 18);
    EXPECT_EQ(bar.column, 67);
    EXPECT_EQ(menu.cursorRow, 23);
    EXPECT_EQ(menu.cursorColumn, 75);
}

}  // namespace

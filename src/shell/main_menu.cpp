/*
 * Draws the menu from the item table, then loops on the keyboard until Enter, Esc or an item's
 * letter ends it. The row and column belong to the caller and are changed in place as arrows move
 * the highlight, so the menu reopens where it was left. Only the two cells a move touches are
 * repainted. The chosen letter is returned and nothing is run here.
 */
#include "shell/main_menu.hpp"

#include "platform/colour.hpp"
#include "platform/keyboard.hpp"
#include "platform/text_console.hpp"
#include "shell/private/main_menu_steps.hpp"
#include "shell/private/menu_items.hpp"

namespace shell {
namespace {

using platform::kBlue;
using platform::kLightGrey;
using platform::kWhite;

std::string ItemText(const storage::FileList& fileList, std::int16_t fileIndex, int column,
                     int row) {
    const MenuItem& item = MenuItemAt(column, row);
    return item.text != nullptr ? item.text : SaveLabel(fileList, fileIndex);
}

int ScreenRowOf(int row) { return 2 * row + 4; }
int ScreenColumnOf(int column) { return column == 1 ? 6 : 39; }

}  // namespace

// An index outside the list falls back to entry 0; the capacity itself is still a valid index.
std::string SaveLabel(const storage::FileList& fileList, std::int16_t fileIndex) {
    const std::string& entry = fileIndex >= 0 && fileIndex <= storage::kFileListCapacity
                                   ? fileList[fileIndex]
                                   : fileList[0];
    const std::string name = storage::FileNameOf(entry);
    std::string named = (name + ") ").substr(0, 20);
    // Dots pad the name so that the J lines up with the other letters of its column. An
    // 8-character name gives 10 characters with its bracket and space, plus 4 dots; a 12-character
    // name gives 14 and none. Either way the label is 36 characters long.
    const int dots = 12 - static_cast<int>(name.size());
    return "Save (File: " + named + std::string(dots > 0 ? dots : 0, '.') + "........ J";
}

// Only a to z change; the zero that announces a special key and the control codes pass through as
// they are.
char UpperCaseLetter(char character) {
    if (character >= 'a' && character <= 'z') return static_cast<char>(character - 'a' + 'A');
    return character;
}

void DrawMainMenu(const storage::FileList& fileList, std::int16_t fileIndex) {
    platform::ClrScr();
    platform::GotoXY(33, 2);
    platform::Write("MAIN MENU");
    platform::GotoXY(6, 4);
    platform::Write("Select an option using the arrow keys.  Then press the enter key.");
    for (int column = 1; column <= 2; ++column) {
        for (int row = 1; row <= LastMenuRow(column); ++row) {
            platform::GotoXY(ScreenColumnOf(column), ScreenRowOf(row));
            platform::Write(ItemText(fileList, fileIndex, column, row));
        }
    }
}

void DrawMenuItem(const storage::FileList& fileList, std::int16_t fileIndex, int column, int row,
                  int textColour, int backgroundColour) {
    platform::TextBackground(backgroundColour);
    platform::TextColor(textColour);
    const int screenRow = ScreenRowOf(row);
    if (column == 1) {
        // The window is narrowed to the item's one line, so that ClrScr paints the whole bar in
        // the background colour and leaves the rest of the menu alone.
        platform::Window(6, screenRow, 33, screenRow);
    } else {
        platform::Window(39, screenRow, 75, screenRow);
    }
    platform::ClrScr();
    platform::Write(ItemText(fileList, fileIndex, column, row));
    // Cursor positions count from the window's corner, so the full screen is restored for whatever
    // is written next.
    platform::Window(1, 1, 80, 25);
}

char MoveHighlight(const storage::FileList& fileList, std::int16_t fileIndex, int oldColumn,
                   int oldRow, int newColumn, int newRow) {
    // The old cell is painted first: when old and new are the same, as on opening the menu, the
    // highlight is what remains.
    DrawMenuItem(fileList, fileIndex, oldColumn, oldRow, kWhite, kBlue);
    DrawMenuItem(fileList, fileIndex, newColumn, newRow, kBlue, kLightGrey);
    return MenuItemAt(newColumn, newRow).letter;
}

char MainMenu(const storage::FileList& fileList, std::int16_t& menuRow, std::int16_t& menuColumn,
              std::int16_t fileIndex) {
    platform::TextBackground(kBlue);
    platform::TextColor(kWhite);
    DrawMainMenu(fileList, fileIndex);
    char letter = MoveHighlight(fileList, fileIndex, menuColumn, menuRow, menuColumn, menuRow);
    for (;;) {
        const char key = UpperCaseLetter(static_cast<char>(platform::ReadKey()));
        if (key == 0) {
            // A special key arrives as 0 followed by its scan code. The code is consumed even when
            // it moves nothing, or the next pass would take it for a typed letter: the PC code for
            // Up, 72, is also 'H', which quits.
            const std::uint8_t scan = platform::ReadKey();
            const int oldColumn = menuColumn;
            const int oldRow = menuRow;
            bool moved = false;
            if (scan == platform::kScanUp && menuRow > 1) {
                --menuRow;
                moved = true;
            } else if (scan == platform::kScanDown && menuRow < LastMenuRow(menuColumn)) {
                ++menuRow;
                moved = true;
            } else if (scan == platform::kScanLeft && menuColumn == 2 &&
                       menuRow <= LastMenuRow(1)) {
                // Left needs a cell in the same row of column 1, so it does nothing from row 8.
                // Right needs no such test because column 2 is the longer one.
                menuColumn = 1;
                moved = true;
            } else if (scan == platform::kScanRight && menuColumn == 1) {
                menuColumn = 2;
                moved = true;
            }
            if (moved) {
                letter = MoveHighlight(fileList, fileIndex, oldColumn, oldRow, menuColumn, menuRow);
            }
        } else if (key == platform::kKeyEnter || key == platform::kKeyEscape) {
            break;
        } else if (MenuItemLettered(key) != nullptr) {
            // A typed letter wins over the highlight, which stays where it was for the next visit.
            letter = key;
            break;
        }
    }
    platform::ClrScr();
    return letter;
}

}  // namespace shell

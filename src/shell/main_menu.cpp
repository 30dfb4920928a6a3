#include "shell/main_menu.hpp"

#include <array>

#include "platform/colour.hpp"
#include "platform/keyboard.hpp"
#include "platform/text_console.hpp"

namespace shell {
namespace {

using platform::kBlue;
using platform::kLightGrey;
using platform::kWhite;

struct MenuItem {
    char letter;
    const char* text;  // null for item J, whose label names the current file
};

// [column - 1][row - 1]; a zero letter is an empty cell.
constexpr std::array<std::array<MenuItem, 8>, 2> kItems = {{
    {{{'A', "Introduction ............ A"},
      {'B', "Operating instructions .. B"},
      {'C', "Calibrate screen ........ C"},
      {'D', "Edit F(x) ............... D"},
      {'E', "Edit G(x) ............... E"},
      {'F', "Edit H(x) ............... F"},
      {'H', "Quit .................... H"},
      {0, nullptr}}},
    {{{'I', "Select, create or delete a file .. I"},
      {'J', nullptr},
      {'K', "Select plot parameters ........... K"},
      {'L', "Plot F(x) ........................ L"},
      {'M', "Plot G(x) ........................ M"},
      {'N', "Plot H(x) ........................ N"},
      {'O', "Plot F(x) and G(x) ............... O"},
      {'P', "Math patterns .................... P"}}},
}};

constexpr int kLastRow[2] = {7, 8};

const MenuItem& ItemAt(int column, int row) { return kItems[column - 1][row - 1]; }

std::string ItemText(const storage::FileList& fileList, std::int16_t fileIndex, int column,
                     int row) {
    const MenuItem& item = ItemAt(column, row);
    return item.text != nullptr ? item.text : SaveLabel(fileList, fileIndex);
}

int ScreenRowOf(int row) { return 2 * row + 4; }
int ScreenColumnOf(int column) { return column == 1 ? 6 : 39; }

bool NamesItem(char key) { return (key >= 'A' && key <= 'F') || (key >= 'H' && key <= 'P'); }

}  // namespace

std::string SaveLabel(const storage::FileList& fileList, std::int16_t fileIndex) {
    const std::string& entry =
        fileIndex >= 0 && fileIndex <= storage::kFileListCapacity ? fileList[fileIndex] : fileList[0];
    const std::string name = storage::FileNameOf(entry);
    std::string named = (name + ") ").substr(0, 20);
    const int dots = 12 - static_cast<int>(name.size());
    return "Save (File: " + named + std::string(dots > 0 ? dots : 0, '.') + "........ J";
}

void UpperCaseLetter(char& character) {
    if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
}

void DrawMainMenu(const storage::FileList& fileList, std::int16_t fileIndex) {
    platform::ClrScr();
    platform::GotoXY(33, 2);
    platform::Write("MAIN MENU");
    platform::GotoXY(6, 4);
    platform::Write("Select an option using the arrow keys.  Then press the enter key.");
    for (int column = 1; column <= 2; ++column) {
        for (int row = 1; row <= kLastRow[column - 1]; ++row) {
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
        platform::Window(6, screenRow, 33, screenRow);
    } else {
        platform::Window(39, screenRow, 75, screenRow);
    }
    platform::ClrScr();
    platform::Write(ItemText(fileList, fileIndex, column, row));
    platform::Window(1, 1, 80, 25);
}

void MoveHighlight(const storage::FileList& fileList, std::int16_t fileIndex, int newColumn,
                   int newRow, int oldRow, int oldColumn, char& letter) {
    DrawMenuItem(fileList, fileIndex, oldColumn, oldRow, kWhite, kBlue);
    DrawMenuItem(fileList, fileIndex, newColumn, newRow, kBlue, kLightGrey);
    letter = ItemAt(newColumn, newRow).letter;
}

char MainMenu(const storage::FileList& fileList, std::int16_t& menuRow, std::int16_t& menuColumn,
              std::int16_t fileIndex) {
    platform::TextBackground(kBlue);
    platform::TextColor(kWhite);
    DrawMainMenu(fileList, fileIndex);
    char letter = 0;
    MoveHighlight(fileList, fileIndex, menuColumn, menuRow, menuRow, menuColumn, letter);
    for (;;) {
        char key = static_cast<char>(platform::ReadKey());
        UpperCaseLetter(key);
        if (key == 0) {
            const std::uint8_t scan = platform::ReadKey();
            const int oldColumn = menuColumn;
            const int oldRow = menuRow;
            bool moved = false;
            if (scan == platform::kScanUp && menuRow > 1) {
                --menuRow;
                moved = true;
            } else if (scan == platform::kScanDown && menuRow < kLastRow[menuColumn - 1]) {
                ++menuRow;
                moved = true;
            } else if (scan == platform::kScanLeft && menuColumn == 2 && menuRow <= kLastRow[0]) {
                menuColumn = 1;
                moved = true;
            } else if (scan == platform::kScanRight && menuColumn == 1) {
                menuColumn = 2;
                moved = true;
            }
            if (moved) {
                MoveHighlight(fileList, fileIndex, menuColumn, menuRow, oldRow, oldColumn, letter);
            }
        } else if (key == platform::kKeyEnter || key == platform::kKeyEscape) {
            break;
        } else if (NamesItem(key)) {
            letter = key;
            break;
        }
    }
    platform::ClrScr();
    return letter;
}

}  // namespace shell

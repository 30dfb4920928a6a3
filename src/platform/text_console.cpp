/*
 * Turns a stream of character codes into text cells, or into glyphs on the active graphics page
 * when a graphics mode is on. Write handles the control codes and passes the rest to PutCharacter,
 * which wraps at the window's right edge through LineFeed, which in turn scrolls at the bottom.
 * The window edges and the colour attribute live in the machine's console state, the cursor in its
 * display; both count from 0 on the whole screen, edges included, while callers count from 1.
 * ReadLine echoes through Write, so typed text wraps and scrolls like output.
 */
#include "platform/text_console.hpp"

#include <algorithm>

#include "platform/host.hpp"
#include "platform/keyboard.hpp"
#include "platform/machine.hpp"

namespace platform {
namespace {

ConsoleState& Console() { return TheMachine().console; }
DisplayAdapter& Display() { return TheMachine().display; }

bool GraphicsActive() { return Display().mode == DisplayMode::Graphics; }

// Fills cells (text) or their pixels (graphics) of one row span with blanks.
void BlankRow(int row, int left, int right) {
    DisplayAdapter& display = Display();
    // Graphics pixels are blanked to index 0 whatever the text background is; text cells take the
    // current attribute, so there a cleared area shows the background colour.
    if (GraphicsActive()) {
        Image& page = display.pages[display.activePage];
        for (int y = row * kCellHeight; y < (row + 1) * kCellHeight; ++y) {
            std::fill(page.begin() + y * kScreenWidth + left * kCellWidth,
                      page.begin() + y * kScreenWidth + (right + 1) * kCellWidth, 0);
        }
        return;
    }
    for (int column = left; column <= right; ++column) {
        CellAt(display, row, column) = TextCell{' ', Console().textAttribute};
    }
}

// Rows are copied from the top down, so each one is read before it is overwritten. Only the
// columns inside the window move, and the cursor is left to the caller.
void ScrollWindowUp() {
    ConsoleState& console = Console();
    DisplayAdapter& display = Display();
    const int left = console.windowLeft, right = console.windowRight;
    for (int row = console.windowTop; row < console.windowBottom; ++row) {
        if (GraphicsActive()) {
            Image& page = display.pages[display.activePage];
            for (int dy = 0; dy < kCellHeight; ++dy) {
                const int to = (row * kCellHeight + dy) * kScreenWidth;
                const int from = to + kCellHeight * kScreenWidth;
                std::copy(page.begin() + from + left * kCellWidth,
                          page.begin() + from + (right + 1) * kCellWidth,
                          page.begin() + to + left * kCellWidth);
            }
        } else {
            for (int column = left; column <= right; ++column) {
                CellAt(display, row, column) = CellAt(display, row + 1, column);
            }
        }
    }
    BlankRow(console.windowBottom, left, right);
}

void LineFeed() {
    DisplayAdapter& display = Display();
    if (display.cursorRow < Console().windowBottom) {
        ++display.cursorRow;
    } else {
        // The cursor stays on the bottom row and the text moves up beneath it.
        ScrollWindowUp();
    }
}

void PutCharacter(std::uint8_t character) {
    DisplayAdapter& display = Display();
    const std::uint8_t attribute = Console().textAttribute;
    if (GraphicsActive()) {
        DrawTextGlyph(display.pages[display.activePage], display.cursorColumn * kCellWidth,
                      display.cursorRow * kCellHeight, character, attribute & 0x0F, 0);
    } else {
        CellAt(display, display.cursorRow, display.cursorColumn) = TextCell{character, attribute};
    }
    // The wrap comes at once, not with the next character: in a full-screen window, writing in
    // column 79 moves the cursor to column 0 of the next row, and a character in the bottom right
    // cell scrolls the window.
    if (++display.cursorColumn > Console().windowRight) {
        display.cursorColumn = Console().windowLeft;
        LineFeed();
    }
}

}  // namespace

void TextColor(int colour) {
    ConsoleState& console = Console();
    // The mask keeps the background and clears bit 7: attribute 0x1E with colour 4 becomes 0x14.
    console.textAttribute = static_cast<std::uint8_t>((console.textAttribute & 0x70) |
                                                      (colour & 0x0F));
}

void TextBackground(int colour) {
    ConsoleState& console = Console();
    // Only three bits of the colour fit, so 9 acts as 1.
    console.textAttribute = static_cast<std::uint8_t>((console.textAttribute & 0x0F) |
                                                      ((colour & 0x07) << 4));
}

void NormVideo() { Console().textAttribute = kNormalAttribute; }

std::uint8_t TextAttribute() { return Console().textAttribute; }

void TextMode80x25() {
    DisplayAdapter& display = Display();
    display.mode = DisplayMode::Text;
    FillText(display, kNormalAttribute);
    display.cursorRow = 0;
    display.cursorColumn = 0;
    ConsoleState& console = Console();
    console.windowLeft = 0;
    console.windowTop = 0;
    console.windowRight = kTextColumns - 1;
    console.windowBottom = kTextRows - 1;
    NormVideo();
}

void SetDirectVideo(bool on) { Console().directVideo = on; }

void Window(int left, int top, int right, int bottom) {
    // Everything is checked before anything is stored, so a rejected window leaves the old one and
    // the cursor untouched.
    if (left < 1 || top < 1 || right > kTextColumns || bottom > kTextRows || left > right ||
        top > bottom) {
        return;
    }
    ConsoleState& console = Console();
    console.windowLeft = left - 1;
    console.windowTop = top - 1;
    console.windowRight = right - 1;
    console.windowBottom = bottom - 1;
    Display().cursorColumn = console.windowLeft;
    Display().cursorRow = console.windowTop;
}

void ClrScr() {
    ConsoleState& console = Console();
    for (int row = console.windowTop; row <= console.windowBottom; ++row) {
        BlankRow(row, console.windowLeft, console.windowRight);
    }
    Display().cursorColumn = console.windowLeft;
    Display().cursorRow = console.windowTop;
}

void GotoXY(int column, int row) {
    ConsoleState& console = Console();
    const int x = console.windowLeft + column - 1;
    const int y = console.windowTop + row - 1;
    // The tests against 1 guard the left and top edges, since x and y are compared only with the
    // right and bottom ones.
    if (column < 1 || row < 1 || x > console.windowRight || y > console.windowBottom) return;
    Display().cursorColumn = x;
    Display().cursorRow = y;
}

// The inverse of GotoXY: with windowLeft 10, column 5 is stored as 14 and reported as 5 again.
int WhereX() { return Display().cursorColumn - Console().windowLeft + 1; }
int WhereY() { return Display().cursorRow - Console().windowTop + 1; }

void Write(std::string_view text) {
    DisplayAdapter& display = Display();
    for (const char c : text) {
        const auto code = static_cast<std::uint8_t>(c);
        switch (code) {
            // The bell is swallowed: it makes no sound here and takes up no cell.
            case 7: break;
            case 8:
                if (display.cursorColumn > Console().windowLeft) --display.cursorColumn;
                break;
            // A line feed keeps the column, which is why WriteLine sends a carriage return first.
            case 10: LineFeed(); break;
            case 13: display.cursorColumn = Console().windowLeft; break;
            default: PutCharacter(code);
        }
    }
}

void WriteLine(std::string_view text) {
    Write(text);
    Write("\r\n");
}

std::string ReadLine(std::size_t maxLength) {
    Machine& machine = TheMachine();
    TheHost().Waiting(machine.display, WaitKind::LineInput);
    std::string line;
    for (;;) {
        const std::uint8_t code = NextKeyCode();
        if (code == 0) {
            // Such a key arrives as 0 and then a second code, which must be taken out here or it
            // would be read as a typed character.
            NextKeyCode();  // an extended key has no place in a line
        } else if (code == kKeyEnter) {
            Write("\r\n");
            return line;
        } else if (code == kKeyBackspace) {
            if (!line.empty()) {
                line.pop_back();
                Write("\b \b");
            }
        } else if (code >= 32 && line.size() < maxLength) {
            // Once the line is full, further characters are neither kept nor echoed, but Enter and
            // Backspace still work.
            line.push_back(static_cast<char>(code));
            Write(std::string_view(&line.back(), 1));
        }
    }
}

}  // namespace platform

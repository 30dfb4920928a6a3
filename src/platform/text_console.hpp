#pragma once
// The 80 x 25 colour text console: colours, windows, cursor, output that
// wraps and scrolls like a teletype, and line input with echo. While a
// graphics mode is active, output is drawn on the active graphics page.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

void TextColor(int colour);       // foreground 0..15
void TextBackground(int colour);  // background 0..7
void NormVideo();                 // the attribute in force when the program started
std::uint8_t TextAttribute();

// Sets 80 x 25 colour text mode: clears the screen, full-screen window,
// normal attribute.
void TextMode80x25();

// Switches the console's direct screen-memory writing on or off; output
// always reaches the display either way.
void SetDirectVideo(bool on);

// Columns and rows from 1, as on the console; an invalid window is ignored.
void Window(int left, int top, int right, int bottom);
void ClrScr();                     // clears the window, cursor to its top-left
void GotoXY(int column, int row);  // relative to the window; ignored outside it
int WhereX();
int WhereY();

// Writes text at the cursor. Carriage return, line feed, backspace and bell
// act as on a teletype; other codes are shown as characters.
void Write(std::string_view text);
void WriteLine(std::string_view text = {});

// Reads a line with echo, ended by the enter key; Backspace deletes.
// At most maxLength characters are kept.
std::string ReadLine(std::size_t maxLength = 127);

}  // namespace platform

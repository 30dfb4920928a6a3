#pragma once
// The graphics session: the start-up hardware check and the opening and
// leaving of graphics for one screen.
#include <cstdint>

namespace graphics {

// Set once by the start-up check and read by the screens.
struct GraphicsGlobals {
    std::int16_t graphDriver = 0;
    std::int16_t maxX = 639;
    std::int16_t maxY = 349;
};

const GraphicsGlobals& Globals();

void DetectGraphics();
// Returns only on an EGA or VGA display, back in text mode; otherwise ends
// the program.
void CheckGraphicsHardware();
void OpenGraphics();
void LeaveGraphics();
// Black background, the active page cleared, drawing colour yellow.
void ClearGraphicsPage();
// Every drawing screen draws on page 1, cleared, shown, in its colour.
void BeginDrawingPage(int colour);

}  // namespace graphics

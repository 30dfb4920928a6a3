#pragma once
// The graphics session: the start-up hardware check and the opening and
// leaving of graphics for one screen.
#include "platform/graphics_globals.hpp"

namespace graphics {

// Set once by the start-up check and read by the screens; a new machine
// starts them afresh.
using platform::GraphicsGlobals;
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

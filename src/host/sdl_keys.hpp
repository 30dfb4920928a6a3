#pragma once
// What a key event of the window means: keys for the program, in the
// console's codes (platform/keyboard.hpp), or a key the window keeps for
// itself. No SDL call here, only its event records, so tests can build any
// event.
#include <vector>

#include "platform/host.hpp"

union SDL_Event;

namespace host {

// Keys the window keeps for itself; the program never sees them.
enum class WindowKey { None, ToggleFullscreen, SaveScreenshot };

struct KeyEventMeaning {
    std::vector<platform::KeyPress> keys;  // in the order typed
    WindowKey windowKey = WindowKey::None;
};

// A key-down or text event; any other event means nothing. Printable
// characters come as text (so Shift and the keyboard's layout are the
// system's), the named keys as key-down events, each repeat of a held key
// as one more key.
KeyEventMeaning MeaningOfKeyEvent(const SDL_Event& event);

}  // namespace host

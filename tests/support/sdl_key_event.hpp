#pragma once
// A key press put on SDL's queue for the window, as the keyboard would.
#include <SDL.h>

namespace testing_support {

enum class KeyRepeat { No, Yes };

// Whether SDL took the event.
inline bool PushKeyDown(SDL_Window* window, SDL_Keycode key, Uint16 modifiers = KMOD_NONE,
                        KeyRepeat repeat = KeyRepeat::No) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(window);
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat == KeyRepeat::Yes ? 1 : 0;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = modifiers;
    return SDL_PushEvent(&event) == 1;
}

}  // namespace testing_support

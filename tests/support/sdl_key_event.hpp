#pragma once
// Key presses, typed text and pointer moves put on SDL's queue for the
// window, as the keyboard and the mouse would.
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

inline bool PushTextInput(SDL_Window* window, const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(window);
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    return SDL_PushEvent(&event) == 1;
}

inline bool PushPointerMove(SDL_Window* window, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(window);
    event.motion.x = x;
    event.motion.y = y;
    return SDL_PushEvent(&event) == 1;
}

}  // namespace testing_support

/*
 * Sorts one SDL event into keys for the program or an action for the window. Text events give
 * printable ASCII bytes; key-down events are tried first as window keys, then as named keys. No
 * state is kept between events, so the result depends on the event alone.
 */
#include "host/sdl_keys.hpp"

#include <SDL.h>

#include <optional>

#include "platform/keyboard.hpp"

namespace host {
namespace {

using platform::KeyPress;

// KMOD_ALT covers both Alt keys. Enter without Alt falls through to None, which lets ProgramKeyOf
// deliver it as a program key.
WindowKey WindowKeyOf(const SDL_Keysym& key) {
    if (key.sym == SDLK_F11) return WindowKey::ToggleFullscreen;
    if ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0) {
        return WindowKey::ToggleFullscreen;
    }
    if (key.sym == SDLK_F12) return WindowKey::SaveScreenshot;
    return WindowKey::None;
}

// Letters, digits and Space give nullopt because they arrive as SDL_TEXTINPUT; mapping them here
// too would enter each twice.
std::optional<KeyPress> ProgramKeyOf(const SDL_Keysym& key) {
    auto extended = [](int scanCode) {
        return KeyPress{static_cast<std::uint8_t>(scanCode), true};
    };
    switch (key.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyPress{platform::kKeyEnter, false};
        case SDLK_ESCAPE: return KeyPress{platform::kKeyEscape, false};
        case SDLK_BACKSPACE: return KeyPress{platform::kKeyBackspace, false};
        case SDLK_TAB: return KeyPress{platform::kKeyTab, false};
        case SDLK_UP: return extended(platform::kScanUp);
        case SDLK_DOWN: return extended(platform::kScanDown);
        case SDLK_LEFT: return extended(platform::kScanLeft);
        case SDLK_RIGHT: return extended(platform::kScanRight);
        case SDLK_HOME: return extended(platform::kScanHome);
        case SDLK_END: return extended(platform::kScanEnd);
        case SDLK_PAGEUP: return extended(platform::kScanPageUp);
        case SDLK_PAGEDOWN: return extended(platform::kScanPageDown);
        case SDLK_INSERT: return extended(platform::kScanInsert);
        case SDLK_DELETE: return extended(platform::kScanDelete);
        default: break;
    }
    // SDL numbers F1 to F10 consecutively, so the offset carries over: F3 gives kScanF1 + 2.
    if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10) {
        return extended(platform::kScanF1 + (key.sym - SDLK_F1));
    }
    return std::nullopt;
}

}  // namespace

KeyEventMeaning MeaningOfKeyEvent(const SDL_Event& event) {
    KeyEventMeaning meaning;
    if (event.type == SDL_TEXTINPUT) {
        // Bytes of non-ASCII characters are all 128 and above.
        for (const char* at = event.text.text; *at != '\0'; ++at) {
            const auto byte = static_cast<unsigned char>(*at);
            // Control bytes and 127 are dropped as well. An é in UTF-8 is the bytes 195 and 169,
            // so it gives no key.
            if (byte >= 32 && byte <= 126) meaning.keys.push_back(KeyPress{byte, false});
        }
    } else if (event.type == SDL_KEYDOWN) {
        meaning.windowKey = WindowKeyOf(event.key.keysym);
        // A held window key acts once; a held program key repeats, as users
        // hold the arrows.
        if (meaning.windowKey != WindowKey::None) {
            // The repeat is swallowed whole: it never reaches ProgramKeyOf, so holding Alt+Enter
            // sends no Enter to the program.
            if (event.key.repeat != 0) meaning.windowKey = WindowKey::None;
        } else if (const auto key = ProgramKeyOf(event.key.keysym)) {
            meaning.keys.push_back(*key);
        }
    }
    return meaning;
}

}  // namespace host

/*
 * Answers questions about the user's SDL hints, the video driver in use and the desktop's size.
 * Each call asks SDL anew and keeps no state; hint values are compared without regard to case.
 */
#include "host/sdl_settings.hpp"

#include <SDL.h>

#include <algorithm>
#include <string_view>

namespace host {
namespace {

bool SameName(std::string_view a, std::string_view b) {
    // The sizes are compared first so that std::equal cannot read past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return SDL_tolower(static_cast<unsigned char>(x)) ==
                      SDL_tolower(static_cast<unsigned char>(y));
           });
}

// Whether the SDL_VIDEODRIVER setting (a comma-separated list) names driver.
bool DriverAskedFor(const char* driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked == nullptr) return false;
    std::string_view rest = asked;
    while (!rest.empty()) {
        // For "x11,dummy" the first pass compares "x11" and drops four characters; the second
        // finds no comma, compares "dummy" and ends.
        const auto comma = rest.find(',');
        if (SameName(rest.substr(0, comma), driver)) return true;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

bool RendererAskedFor() {
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) return true;
    const char* accelerated = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    return accelerated != nullptr && !SameName(accelerated, "0") &&
           !SameName(accelerated, "false") && !SameName(accelerated, "software");
}

std::string UnaskedInvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    for (const char* invisible : {"offscreen", "dummy"}) {
        if (driver != nullptr && SameName(driver, invisible) && !DriverAskedFor(invisible)) {
            return invisible;
        }
    }
    return {};
}

WindowSize OpeningSize() {
    WindowSize size{640, 480};
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return size;
    const double roomWidth = usable.w * 0.8;
    const double roomHeight = usable.h * 0.8;
    // A usable desktop of 1920 x 1080 leaves room for 1536 x 864: scale 1.5 gives 960 x 720, and
    // scale 2 fails on its height of 960.
    for (double scale = 1.5; 640 * scale <= roomWidth && 480 * scale <= roomHeight; scale += 0.5) {
        size = WindowSize{static_cast<int>(640 * scale), static_cast<int>(480 * scale)};
    }
    return size;
}

}  // namespace host

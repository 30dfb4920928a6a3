#pragma once
// The question the window asks, in its own output over the picture, when it
// is closed while the set in memory holds edits that are not in its file.
// Asked there rather than in a dialog of the window system, the window keeps
// answering its window manager while the user thinks. No SDL here, so tests
// can answer it key by key.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "host/window_picture.hpp"
#include "platform/display_adapter.hpp"
#include "platform/host.hpp"

namespace host {

enum class CloseAnswer { Save, Discard, GoBack };

struct CloseButton {
    const char* label;
    CloseAnswer answer;
};

// Left to right. The first is chosen when the question opens, so Enter
// saves and Escape goes back: a stray key never drops the edits.
constexpr std::array<CloseButton, 3> kCloseButtons{{
    {"Save", CloseAnswer::Save},
    {"Don't save", CloseAnswer::Discard},
    {"Cancel", CloseAnswer::GoBack},
}};

struct CloseQuestion {
    std::string fileName;
    std::size_t chosen = 0;  // the highlighted button of kCloseButtons
    std::string problem;     // why the last Save failed; empty when none did
};

// Enter or Space answers the highlighted button, Escape goes back; Left,
// Right and Tab move the highlight, a button's first letter puts it there.
std::optional<CloseAnswer> AnswerOfKey(CloseQuestion& question, platform::KeyPress key);

// The lines of the question as drawn, the buttons' line among them.
std::vector<std::string> CloseQuestionLines(const CloseQuestion& question);

struct CloseQuestionPlace {
    PicturePlace box;  // in output pixels
    int scale = 0;     // output pixels per font pixel; 0 when nothing fits
    std::array<PicturePlace, kCloseButtons.size()> buttons{};
};

// Centred over the picture, scaled as the picture is where it fits.
CloseQuestionPlace PlaceCloseQuestion(const CloseQuestion& question, const PicturePlace& picture);

// The answer of the button at an output pixel, if any.
std::optional<CloseAnswer> AnswerAt(const CloseQuestionPlace& place, int x, int y);

// The question's box at one font pixel per pixel (box.width / scale by
// box.height / scale palette indices), the highlighted button inverted.
platform::Image CloseQuestionPicture(const CloseQuestion& question,
                                     const CloseQuestionPlace& place);

}  // namespace host

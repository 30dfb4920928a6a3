#pragma once
// The question the window asks when it is closed while the set in memory
// holds edits that are not in its file.
#include <functional>
#include <string>

struct SDL_Window;

namespace host {

// CannotAsk: no dialog could be shown; the window then stays open, so that
// nothing is dropped unasked.
enum class CloseAnswer { Save, Discard, GoBack, CannotAsk };

// A dialog of the window system over the window.
CloseAnswer AskBeforeClosing(SDL_Window* window, const std::string& fileName);

// Tests answer in its place.
using CloseQuestion = std::function<CloseAnswer(SDL_Window* window, const std::string& fileName)>;

}  // namespace host

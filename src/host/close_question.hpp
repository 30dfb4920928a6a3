#pragma once
// The question the window asks when it is closed while the set in memory
// holds edits that are not in its file.
#include <functional>
#include <string>

struct SDL_Window;

namespace host {

enum class CloseAnswer { Save, Discard, GoBack };

// A dialog of the window system over the window; GoBack when none can be
// shown, so that nothing is dropped unasked.
CloseAnswer AskBeforeClosing(SDL_Window* window, const std::string& fileName);

// Tests answer in its place.
using CloseQuestion = std::function<CloseAnswer(SDL_Window* window, const std::string& fileName)>;

}  // namespace host

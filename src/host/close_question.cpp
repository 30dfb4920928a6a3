/*
 * Asks through an SDL message box what to do with unsaved edits and turns the pressed button into
 * a CloseAnswer. The button ids are the enum values themselves, so the switch at the end maps them
 * straight back. A failure to show the box is reported on standard error and gets its own answer,
 * so the caller can tell it from a cancel.
 */
#include "host/close_question.hpp"

#include <SDL.h>

#include <cstdio>

namespace host {

CloseAnswer AskBeforeClosing(SDL_Window* window, const std::string& fileName) {
    const std::string message = "The function set has changes that are not saved in " + fileName +
                                ".\n\nSave them before zqgraph closes?";
    // Enter saves, Escape goes back: a stray key never drops the edits.
    // clang-format off
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(CloseAnswer::Save), "Save"},
        {0, static_cast<int>(CloseAnswer::Discard), "Don't save"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(CloseAnswer::GoBack),
         "Cancel"},
    };
    // clang-format on
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_WARNING,
                                    window,
                                    "zqgraph: unsaved changes",
                                    message.c_str(),
                                    SDL_arraysize(buttons),
                                    buttons,
                                    nullptr};
    // SDL reports -1 when the dialog is closed without a button. That matches no case below and,
    // like Cancel, ends as GoBack.
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        std::fprintf(stderr,
                     "zqgraph: cannot ask about the unsaved changes in %s (%s); the window "
                     "stays open: save with J, or quit with H\n",
                     fileName.c_str(), SDL_GetError());
        return CloseAnswer::CannotAsk;
    }
    switch (pressed) {
        case static_cast<int>(CloseAnswer::Save): return CloseAnswer::Save;
        case static_cast<int>(CloseAnswer::Discard): return CloseAnswer::Discard;
        default: return CloseAnswer::GoBack;  // closed the dialog itself
    }
}

}  // namespace host

#include "shell/program.hpp"

#include <string>

#include "calibration/calibration_file.hpp"
#include "calibration/calibration_screen.hpp"
#include "editor/function_editor.hpp"
#include "files/file_menu.hpp"
#include "storage/function_files.hpp"
#include "graphics/graphics_session.hpp"
#include "patterns/math_patterns.hpp"
#include "patterns/title_screen.hpp"
#include "plot/plot_parameters_screen.hpp"
#include "plot/plot_screen.hpp"
#include "platform/checked_file.hpp"
#include "platform/graphics_library.hpp"
#include "platform/halt.hpp"
#include "platform/machine.hpp"
#include "platform/text_console.hpp"
#include "shell/main_menu.hpp"
#include "viewer/text_document_viewer.hpp"

namespace shell {
namespace {

std::string CurrentFileName(const ProgramState& state) {
    return storage::FileNameOf(state.fileList[state.fileIndex]);
}

void SaveCurrentFile(ProgramState& state) {
    if (storage::SaveCurrentFile(state.functionSet, state.fileList, state.fileIndex)) {
        state.saved = storage::SavedAs(CurrentFileName(state), state.functionSet);
    }
}

// The close of a window or a page asks before it drops what this says.
platform::UnsavedWork UnsavedWorkOf(ProgramState& state) {
    return platform::UnsavedWork{
        [&state] { return storage::HasUnsavedEdits(state.functionSet, state.saved); },
        // Within the file menu the highlight is not yet the current file:
        // the set goes where item J would have saved it.
        [&state] {
            storage::WriteFunctionFile(state.saved.fileName, state.functionSet);
            state.saved = storage::SavedAs(state.saved.fileName, state.functionSet);
        }};
}

void StartUp(ProgramState& state) {
    state.quitRequested = false;
    state.menuColumn = 1;
    state.menuRow = 4;
    graphics::CheckGraphicsHardware();
    calibration::LoadCalibration(state.calibration);
    // Saves killed half-way leave their temporary files behind; a folder
    // that cannot be listed ends the program here, before anything is written.
    platform::RemoveStaleReplacements([](std::string_view name) {
        return storage::IsListableFileName(name) || name == calibration::kCalibrationFileName;
    });
    storage::SetUpFunctionSet(state.functionSet, state.fileList, state.fileIndex);
    state.saved = storage::SavedAs(CurrentFileName(state), state.functionSet);
    patterns::TitleScreen(state.calibration);
}

void Dispatch(ProgramState& state) {
    switch (state.choice) {
        case 'A': viewer::ShowIntroduction(); break;
        case 'B': viewer::ShowInstructions(); break;
        case 'C': calibration::CalibrateScreen(state.calibration); break;
        case 'D':
            editor::EditFunction(state.quitRequested, state.calibration, model::Function::F,
                                 state.functionSet);
            break;
        case 'E':
            editor::EditFunction(state.quitRequested, state.calibration, model::Function::G,
                                 state.functionSet);
            break;
        case 'F':
            editor::EditFunction(state.quitRequested, state.calibration, model::Function::H,
                                 state.functionSet);
            break;
        case 'H': state.quitRequested = true; break;
        case 'I':
            files::FileMenu(state.quitRequested, state.functionSet, state.fileIndex, state.fileList,
                            state.saved);
            break;
        case 'J': SaveCurrentFile(state); break;
        case 'K':
            // Leaving the parameters saves them, as item J saves.
            plot::PlotParametersScreen(state.functionSet);
            SaveCurrentFile(state);
            break;
        case 'L':
        case 'M':
        case 'N':
        case 'O':
            plot::PlotScreen(state.calibration, state.choice, state.fileIndex, state.fileList,
                             state.functionSet);
            break;
        case 'P': patterns::MathPatterns(state.quitRequested, state.calibration); break;
        default: break;  // the menu returns only the letters above
    }
}

void QuitSequence(ProgramState& state) {
    platform::ClrScr();
    int driver = state.quitDriver = 0;
    int mode = state.quitMode;
    platform::InitGraph(driver, mode, "");
    graphics::LeaveGraphics();
}

}  // namespace

int RunProgram(platform::Host& host) {
    platform::StartMachine(host);
    platform::TextMode80x25();
    int exitCode = 0;
    ProgramState state;
    try {
        StartUp(state);
        host.WorkIs(UnsavedWorkOf(state));
        while (!state.quitRequested) {
            host.CurrentFileIs(CurrentFileName(state));
            state.choice = MainMenu(state.fileList, state.menuRow, state.menuColumn, state.fileIndex);
            Dispatch(state);
        }
        QuitSequence(state);
    } catch (const platform::Halt& halt) {
        exitCode = halt.exitCode;
    }
    host.WorkIs({});
    host.Ended(platform::TheMachine().display, exitCode);
    return exitCode;
}

}  // namespace shell

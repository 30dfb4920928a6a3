#include "shell/program.hpp"

#include "calibration/calibration_file.hpp"
#include "calibration/calibration_screen.hpp"
#include "editor/function_editor.hpp"
#include "files/file_menu.hpp"
#include "storage/function_files.hpp"
#include "graphics/graphics_session.hpp"
#include "patterns/math_patterns.hpp"
#include "patterns/title_screen.hpp"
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

void StartUp(ProgramState& state) {
    state.quitRequested = false;
    state.menuColumn = 1;
    state.menuRow = 4;
    graphics::CheckGraphicsHardware();
    calibration::LoadCalibration(state.calibration);
    // Saves killed half-way leave their temporary files behind.
    platform::RemoveStaleReplacements();
    storage::SetUpFunctionSet(state.functionSet, state.fileList, state.fileIndex);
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
            files::FileMenu(state.quitRequested, state.functionSet, state.fileIndex, state.fileList);
            break;
        case 'J': storage::SaveCurrentFile(state.functionSet, state.fileList, state.fileIndex); break;
        case 'K':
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
    try {
        ProgramState state;
        StartUp(state);
        while (!state.quitRequested) {
            host.CurrentFileIs(storage::FileNameOf(state.fileList[state.fileIndex]));
            state.choice = MainMenu(state.fileList, state.menuRow, state.menuColumn, state.fileIndex);
            Dispatch(state);
        }
        QuitSequence(state);
    } catch (const platform::Halt& halt) {
        exitCode = halt.exitCode;
    }
    host.Ended(platform::TheMachine().display, exitCode);
    return exitCode;
}

}  // namespace shell

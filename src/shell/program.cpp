#include "shell/program.hpp"

#include <filesystem>
#include <string>
#include <system_error>

#include "calibration/calibration_file.hpp"
#include "graphics/graphics_session.hpp"
#include "patterns/title_screen.hpp"
#include "platform/checked_file.hpp"
#include "platform/graphics_library.hpp"
#include "platform/halt.hpp"
#include "platform/machine.hpp"
#include "platform/text_console.hpp"
#include "shell/main_menu.hpp"
#include "shell/private/menu_items.hpp"
#include "storage/function_files.hpp"

namespace shell {
namespace {

// The first free name of RECOV_01.ZQN to RECOV_99.ZQN: listed by the file
// menu like any function file, and never over a file that is there.
std::string KeepInRecoveryFile(const model::FunctionSet& set) {
    for (int number = 1; number <= 99; ++number) {
        const std::string name = std::string("RECOV_") + static_cast<char>('0' + number / 10) +
                                 static_cast<char>('0' + number % 10) + ".ZQN";
        std::error_code error;
        if (std::filesystem::symlink_status(name, error).type() !=
                std::filesystem::file_type::not_found ||
            (error && error != std::errc::no_such_file_or_directory)) {
            continue;
        }
        try {
            storage::WriteFunctionFile(name, set);
        } catch (const platform::Halt&) {
            return {};  // the report is on standard error
        }
        return name;
    }
    return {};
}

// The close of a window or a page asks before it drops what this says.
platform::UnsavedWork UnsavedWorkOf(storage::Session& session) {
    return platform::UnsavedWork{
        [&session] { return storage::HasUnsavedEdits(session.functionSet, session.saved); },
        // Within the file menu the highlight is not yet the current file:
        // the set goes where item J would have saved it.
        [&session]() -> std::string {
            // J's report lands on the console; the user asked at a close,
            // and is asked again, over the screen as it was.
            platform::Machine& machine = platform::TheMachine();
            const platform::DisplayAdapter display = machine.display;
            const platform::ConsoleState console = machine.console;
            try {
                storage::WriteFunctionFile(session.saved.fileName, session.functionSet);
            } catch (const platform::Halt& halt) {
                machine.display = display;
                machine.console = console;
                return halt.report.empty() ? "exit code " + std::to_string(halt.exitCode)
                                           : halt.report;
            }
            session.saved = storage::SavedAs(session.saved.fileName, session.functionSet);
            return {};
        },
        [&session] { return KeepInRecoveryFile(session.functionSet); }};
}

void StartUp(ProgramState& state) {
    storage::Session& session = state.session;
    state.menuColumn = 1;
    state.menuRow = 4;
    graphics::CheckGraphicsHardware();
    calibration::LoadCalibration(session.calibration);
    // Saves killed half-way leave their temporary files behind; a folder
    // that cannot be listed ends the program here, before anything is written.
    platform::RemoveStaleReplacements([](std::string_view name) {
        return storage::IsListableFileName(name) || name == calibration::kCalibrationFileName;
    });
    storage::SetUpFunctionSet(session.functionSet, session.fileList, session.fileIndex);
    session.saved = storage::SavedAs(storage::CurrentFileName(session), session.functionSet);
    patterns::TitleScreen(session.calibration);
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
    storage::Session& session = state.session;
    try {
        StartUp(state);
        host.WorkIs(UnsavedWorkOf(session));
        storage::Next next = storage::Next::MainMenu;
        while (next != storage::Next::Quit) {
            host.CurrentFileIs(storage::CurrentFileName(session));
            const char letter = MainMenu(session.fileList, state.menuRow, state.menuColumn,
                                         session.fileIndex);
            if (const MenuItem* item = MenuItemLettered(letter)) next = item->run(session);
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

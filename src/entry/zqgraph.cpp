// zqgraph: graphing elementary functions, for students and teachers.
#include <iostream>
#include <string>
#include <vector>

#include "host/host_selection.hpp"
#include "platform/halt.hpp"
#include "shell/command_line.hpp"
#include "shell/program.hpp"
#include "shell/program_folder.hpp"

#ifndef ZQ_VERSION
#error "the build passes the version as ZQ_VERSION"
#endif

int main(int argc, char** argv) {
    const shell::CommandLineOutcome command = shell::ReadCommandLine(
        std::vector<std::string>(argv + 1, argv + argc), ZQ_VERSION);
    std::cout << command.standardOutput << std::flush;
    std::cerr << command.standardError << std::flush;
    if (!command.runProgram) return command.exitCode;

    const shell::ProgramFolder folder = shell::ProgramFolderFromEnvironment();
    if (!folder.problem.empty()) {
        std::cerr << "zqgraph: " << folder.problem << std::endl;
        return platform::kUsageExitCode;
    }
    // The host reads its settings' paths from the folder the program was
    // started in; the program's own files live in its folder.
    host::HostChoice choice = host::ChooseHostFromEnvironment();
    if (!choice.host) return choice.exitCode;
    if (const std::string problem = shell::EnterProgramFolder(folder); !problem.empty()) {
        std::cerr << "zqgraph: " << problem << std::endl;
        return platform::kUsageExitCode;
    }
    return shell::RunProgram(*choice.host);
}

#pragma once
// The program's few options. Without arguments the program starts; --help and
// --version answer and end; anything else is refused with the usage.
#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct CommandLineOutcome {
    bool runProgram = false;  // no arguments: start the program
    int exitCode = 0;         // otherwise end at once with this code
    std::string standardOutput;
    std::string standardError;
};

CommandLineOutcome ReadCommandLine(const std::vector<std::string>& arguments,
                                   std::string_view version);

// What --help prints: the settings, the window keys and where files live.
std::string UsageText();

}  // namespace shell

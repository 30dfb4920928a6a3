#pragma once
// Runs a command through /bin/sh, as a user would type it, and keeps what it
// printed.
#include <string>

namespace testing_support {

struct CommandResult {
    int exitCode = -1;  // -1 when it did not end normally
    std::string out;
    std::string err;
};

CommandResult RunShellCommand(const std::string& command);

// The text as one shell word, whatever it holds.
std::string ShellQuoted(const std::string& text);

// Whether a program of that name is on the PATH.
bool HaveProgram(const std::string& name);

}  // namespace testing_support

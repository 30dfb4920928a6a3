#pragma once
// Ending the program from anywhere: one exception type, caught at the entry
// point, which restores the display and returns the exit code.
#include <string>

namespace platform {

// The exit code for a call the program cannot understand: a wrong option,
// setting or page parameter (the BSD convention EX_USAGE).
constexpr int kUsageExitCode = 64;

struct Halt {
    int exitCode = 0;
    std::string report{};  // a failed file step's run-time error report
};

[[noreturn]] void HaltProgram(int exitCode);

}  // namespace platform

#pragma once
// Ending the program from anywhere: one exception type, caught at the entry
// point, which restores the display and returns the exit code.
namespace platform {

struct Halt {
    int exitCode = 0;
};

[[noreturn]] void HaltProgram(int exitCode);

}  // namespace platform

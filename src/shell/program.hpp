#pragma once
// The program from start-up to the quit sequence, on a given host.
#include <cstdint>

#include "platform/host.hpp"
#include "storage/session.hpp"

namespace shell {

// Everything that lives for the whole run.
struct ProgramState {
    storage::Session session{};
    std::int16_t quitDriver = 0;
    std::int16_t quitMode = 0;
    std::int16_t menuRow = 4;
    std::int16_t menuColumn = 1;
};

// Runs the program and returns its exit code.
int RunProgram(platform::Host& host);

}  // namespace shell

#pragma once
// The program from start-up to the quit sequence, on a given host.
#include <cstdint>

#include "storage/file_list.hpp"
#include "storage/function_files.hpp"
#include "model/calibration_record.hpp"
#include "model/function_set.hpp"
#include "platform/host.hpp"

namespace shell {

// Everything that lives for the whole run.
struct ProgramState {
    char choice = 0;
    bool quitRequested = false;
    model::CalibrationRecord calibration{};
    std::int16_t quitDriver = 0;
    std::int16_t quitMode = 0;
    std::int16_t fileIndex = 0;
    std::int16_t menuRow = 4;
    std::int16_t menuColumn = 1;
    model::FunctionSet functionSet{};
    storage::FileList fileList{};
    // The current file's content as last loaded or saved.
    storage::SavedSet saved{};
};

// Runs the program and returns its exit code.
int RunProgram(platform::Host& host);

}  // namespace shell

#pragma once
// What the screens work on for the whole run, and what a screen says
// happens after it. The shell keeps one session; a screen that changes the
// set or its file takes it whole.
#include <cstdint>
#include <string>

#include "model/calibration_record.hpp"
#include "model/function_set.hpp"
#include "storage/file_list.hpp"
#include "storage/function_files.hpp"

namespace storage {

struct Session {
    model::CalibrationRecord calibration{};
    model::FunctionSet functionSet{};
    FileList fileList{};
    std::int16_t fileIndex = 0;
    // The current file's content as last loaded or saved.
    SavedSet saved{};
};

// Where the program goes when a screen is left.
enum class Next { MainMenu, Quit };

std::string CurrentFileName(const Session& session);
// Main-menu item J: the set to the current file, which it then matches.
void SaveToCurrentFile(Session& session);

}  // namespace storage

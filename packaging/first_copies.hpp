#pragma once
// The launcher's copies of the shipped files into the user's data folder: a
// copy appears under its name whole or not at all, never replaces anything at
// that name (a file, a link, a link to nothing) and is never written through
// a link; any number of first starts may run at once.
#include <string>

#include "platform/file_steps.hpp"

enum class CopyFailure { None, ReadingShipped, Writing };

struct CopyResult {
    CopyFailure failure = CopyFailure::None;
    int error = 0;
};

// Copies the shipped file into the folder (open as `folder`) under its name, unless anything is there already: then that
// stays (another first start got there first, or it is the user's own).
CopyResult CopyWhenMissing(platform::FileStepWatcher* watcher, const std::string& shipped,
                           int folder, const char* name);

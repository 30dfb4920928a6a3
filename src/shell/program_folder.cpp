/*
 * Reads the folder from ZQ_DIR and later enters it, reporting failures as text instead of throwing
 * or exiting.
 */
#include "shell/program_folder.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace shell {

ProgramFolder ProgramFolderFromEnvironment() {
    ProgramFolder folder;
    const char* named = std::getenv("ZQ_DIR");
    // An empty ZQ_DIR counts as unset.
    if (named == nullptr || *named == '\0') return folder;
    folder.path = named;
    // Checked before a window opens, so a mistyped name costs no flash.
    std::error_code error;
    // With an error code passed, a failed lookup returns false and does not throw.
    if (!std::filesystem::is_directory(folder.path, error)) {
        folder.problem = "ZQ_DIR names no folder: " + folder.path;
    }
    return folder;
}

std::string EnterProgramFolder(const ProgramFolder& folder) {
    if (folder.path.empty()) return {};
    if (::chdir(folder.path.c_str()) != 0) {
        return "cannot enter the folder " + folder.path + " (ZQ_DIR): " + std::strerror(errno);
    }
    return {};
}

}  // namespace shell

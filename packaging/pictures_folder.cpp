#include "pictures_folder.hpp"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool IsFolder(const std::string& path) {
    struct stat status {};
    return !path.empty() && path[0] == '/' && ::stat(path.c_str(), &status) == 0 &&
           S_ISDIR(status.st_mode);
}

bool SameFolder(const std::string& one, const std::string& other) {
    struct stat first {
    }, second{};
    return ::stat(one.c_str(), &first) == 0 && ::stat(other.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The first line the command prints, or nothing when it is missing or fails.
std::string XdgPicturesFolder() {
    FILE* answer = ::popen("xdg-user-dir PICTURES 2>/dev/null", "r");
    if (answer == nullptr) return "";
    std::string line;
    for (int c = std::fgetc(answer); c != EOF && c != '\n'; c = std::fgetc(answer)) {
        line += static_cast<char>(c);
    }
    // Read to the end, so the command never dies of a closed pipe.
    while (std::fgetc(answer) != EOF) {}
    return ::pclose(answer) == 0 ? line : "";
}

}  // namespace

std::string PicturesFolder(const std::string& dataFolder) {
    const char* home = std::getenv("HOME");
    // Unconfigured, xdg-user-dir answers with the home folder itself.
    if (const std::string named = XdgPicturesFolder();
        IsFolder(named) && (home == nullptr || !SameFolder(named, home))) {
        return named;
    }
    if (home != nullptr && IsFolder(std::string(home) + "/Pictures"))
        return std::string(home) + "/Pictures";
    return dataFolder;
}

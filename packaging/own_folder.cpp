/*
 * Finds the folder of the running command by cutting the last name off its path. The kernel's link
 * is read first; when that gives nothing, argv0 is resolved instead, after a PATH search if it
 * holds no slash.
 */
#include "own_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Where a bare command name was found: the first folder of PATH that has it,
// as the shell's search went. Empty when none has.
std::string SearchPath(const std::string& command) {
    const char* setting = std::getenv("PATH");
    const std::string path = setting != nullptr ? setting : "/bin:/usr/bin";
    for (std::size_t start = 0;;) {
        const std::size_t colon = path.find(':', start);
        // Without a further colon the count is still large enough for the rest: in "/a:/b" the
        // second round starts at 3 and takes "/b".
        const std::string folder = path.substr(start, colon - start);
        // An empty element, as in "/bin::/usr/bin", means the current folder.
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + command;
        struct stat status {};
        if (::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (colon == std::string::npos) return "";
        start = colon + 1;
    }
}

}  // namespace

std::string OwnFolder(const char* argv0, const char* selfLink) {
    std::string path;
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, so the returned length marks the end.
    const ssize_t length = ::readlink(selfLink, buffer, sizeof buffer - 1);
    if (length > 0) {
        path.assign(buffer, static_cast<std::size_t>(length));
    } else {
        const std::string started = std::strchr(argv0, '/') != nullptr ? argv0 : SearchPath(argv0);
        if (char* resolved = started.empty() ? nullptr : ::realpath(started.c_str(), nullptr)) {
            path = resolved;
            std::free(resolved);
        }
    }
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

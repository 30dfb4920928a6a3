// The installed zqgraph command: runs the program in the user's data folder,
// where the shipped calibration and documents are copied when missing.
//
// Written in C++ rather than shell because a copy must appear under its name
// whole, never replace anything at that name (a file, a link, a link to
// nothing), never be written through a link, and leave nothing behind when
// killed; any number of first starts may run at once. An unnamed file
// (O_TMPFILE) linked to its name, which fails if the name is taken, does all
// of that (first_copies.cpp); no shell tool can.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "first_copies.hpp"
#include "own_folder.hpp"
#include "pictures_folder.hpp"

namespace {

constexpr const char* kShippedFiles[] = {"ZQCAL.DAT", "ZQ_INTRO.TXT", "ZQ_INSTR.TXT"};

void Complain(const std::string& message) {
    std::fprintf(stderr, "zqgraph: %s\n", message.c_str());
}

std::string Reason(int error) { return std::strerror(error); }

int RunProgram(const std::string& program, int argc, char** argv) {
    std::vector<char*> arguments{const_cast<char*>(program.c_str())};
    for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    ::execv(program.c_str(), arguments.data());
    const int error = errno;
    Complain("cannot run " + program + ": " + Reason(error));
    return error == ENOENT ? 127 : 126;
}

// Makes the folder and its parents as mkdir -p does; a link the user put on
// the way is followed, it is their choice. Returns 0 or the error.
int MakeFolders(const std::string& folder) {
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string step = folder.substr(0, end);
        if (::mkdir(step.c_str(), 0777) != 0 && errno != EEXIST) return errno;
        if (end == std::string::npos) break;
    }
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return errno;
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string here = OwnFolder(argc > 0 ? argv[0] : "zqgraph");
    if (here.empty()) {
        Complain(std::string("cannot find the folder this command is installed in: /proc/self/exe "
                             "cannot be read and ") +
                 (argc > 0 ? argv[0] : "zqgraph") + " is not found on PATH");
        return 1;
    }
    const std::string program = here + "/" ZQ_BIN_TO_PROGRAM;
    const std::string shipped = here + "/" ZQ_BIN_TO_SHIPPED;

    // --help, --version and mistakes need no folder; a folder the user names
    // is used as it is.
    const char* chosen = std::getenv("ZQ_DIR");
    if (argc > 1 || (chosen != nullptr && *chosen != '\0')) return RunProgram(program, argc, argv);

    std::string data;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        data = std::string(dataHome) + "/zqgraph";
    } else if (home != nullptr && *home != '\0') {
        data = std::string(home) + "/.local/share/zqgraph";
    } else {
        Complain(
            "neither XDG_DATA_HOME nor HOME is set; set ZQ_DIR to the folder for zqgraph's files");
        return 64;
    }

    struct stat status {};
    if (::lstat(data.c_str(), &status) == 0 && S_ISLNK(status.st_mode) &&
        ::stat(data.c_str(), &status) != 0) {
        Complain("the folder " + data + " is a link to nothing; it is left as it is");
        return 1;
    }
    if (const int error = MakeFolders(data); error != 0) {
        Complain("cannot make the folder " + data + ": " + Reason(error));
        return 1;
    }
    const int folder = ::open(data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        Complain("cannot open the folder " + data + ": " + Reason(errno));
        return 1;
    }
    for (const char* name : kShippedFiles) {
        if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISLNK(status.st_mode) && ::fstatat(folder, name, &status, 0) != 0) {
                Complain(std::string(name) + " in " + data +
                         " is a link to nothing; it is left as it is");
            }
            continue;
        }
        CopyResult copied{CopyFailure::Writing, errno};
        if (copied.error == ENOENT) {
            copied = CopyWhenMissing(nullptr, shipped + "/" + name, folder, name);
        }
        if (copied.failure == CopyFailure::ReadingShipped) {
            Complain("cannot read the shipped file " + shipped + "/" + name + ": " +
                     Reason(copied.error));
            return 1;
        }
        if (copied.error != 0) {
            Complain(std::string("cannot copy ") + name + " into " + data + ": " +
                     Reason(copied.error));
            return 1;
        }
    }
    ::close(folder);

    // The window's F12 pictures go where the user looks, unless set already.
    ::setenv("ZQ_PICTURES_DIR", PicturesFolder(data).c_str(), 0);
    if (::setenv("ZQ_DIR", data.c_str(), 1) != 0) {
        Complain("cannot set ZQ_DIR: " + Reason(errno));
        return 1;
    }
    return RunProgram(program, argc, argv);
}

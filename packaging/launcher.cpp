// The installed zqgraph command: runs the program in the user's data folder,
// where the shipped calibration and documents are copied when missing.
//
// Written in C++ rather than shell because a copy must appear under its name
// whole, never replace anything at that name (a file, a link, a link to
// nothing), never be written through a link, and leave nothing behind when
// killed; any number of first starts may run at once. An unnamed file
// (O_TMPFILE) linked to its name, which fails if the name is taken, does all
// of that; no shell tool can.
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

#include "pictures_folder.hpp"

namespace {

constexpr const char* kShippedFiles[] = {"ZQCAL.DAT", "ZQ_INTRO.TXT", "ZQ_INSTR.TXT"};

void Complain(const std::string& message) {
    std::fprintf(stderr, "zqgraph: %s\n", message.c_str());
}

std::string Reason(int error) { return std::strerror(error); }

// The folder this command is in, through any links to it, so that any prefix
// (and a staged DESTDIR tree) finds the program beside it.
std::string OwnFolder(const char* argv0) {
    std::string path;
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length > 0) {
        path.assign(buffer, static_cast<std::size_t>(length));
    } else if (char* resolved = ::realpath(argv0, nullptr)) {
        path = resolved;
        std::free(resolved);
    }
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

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

int CopyBytes(int from, int to) {
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0) return ::fsync(to) == 0 ? 0 : errno;
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += put;
        }
    }
}

// Puts the whole copy under its name unless something is there already, in
// which case that stays (another first start got there first, or it is the
// user's own). Returns 0 or the error.
int LinkUnlessTaken(int copy, int folder, const char* name) {
    const std::string open = "/proc/self/fd/" + std::to_string(copy);
    if (::linkat(AT_FDCWD, open.c_str(), folder, name, AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno == EEXIST) return 0;
    if (errno != ENOENT) return errno;
    // Without /proc, the same with the privilege it needs.
    if (::linkat(copy, "", folder, name, AT_EMPTY_PATH) == 0 || errno == EEXIST) return 0;
    return errno;
}

// Where the file system has no unnamed files: a hidden temporary of a fresh
// name (never an existing entry or a link), linked or renamed to the name
// without replacing anything, then removed.
int CopyThroughNamedTemporary(int from, int folder, const std::string& folderPath, const char* name,
                              mode_t mode) {
    std::string temporary = folderPath + "/." + name + ".XXXXXX";
    const int copy = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (copy < 0) return errno;
    const std::string temporaryName = temporary.substr(folderPath.size() + 1);
    int error = ::fchmod(copy, mode) == 0 ? CopyBytes(from, copy) : errno;
    ::close(copy);
    if (error == 0 && ::linkat(folder, temporaryName.c_str(), folder, name, 0) != 0 &&
        errno != EEXIST) {
        error = errno;
        if (::renameat2(folder, temporaryName.c_str(), folder, name, RENAME_NOREPLACE) == 0 ||
            errno == EEXIST) {
            error = 0;
        } else {
            error = errno;
        }
    }
    ::unlinkat(folder, temporaryName.c_str(), 0);
    return error;
}

// Copies a shipped file into the folder under its name, unless anything is
// there. Returns 0 or the error.
int CopyWhenMissing(const std::string& shipped, int folder, const std::string& folderPath,
                    const char* name) {
    const int from = ::open(shipped.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return errno;
    struct stat status {};
    if (::fstat(from, &status) != 0) {
        const int error = errno;
        ::close(from);
        return error;
    }
    // As cp makes it: the shipped file's permissions, less the umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = status.st_mode & 0666 & ~mask;

    int error = 0;
    const int copy = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (copy >= 0) {
        error = CopyBytes(from, copy);
        if (error == 0) error = LinkUnlessTaken(copy, folder, name);
        ::close(copy);
    } else if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
        error = CopyThroughNamedTemporary(from, folder, folderPath, name, mode);
    } else {
        error = errno;
    }
    ::close(from);
    if (error == 0) ::fsync(folder);
    return error;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string here = OwnFolder(argv[0]);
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
        int error = errno;
        if (error == ENOENT) error = CopyWhenMissing(shipped + "/" + name, folder, data, name);
        if (error != 0) {
            Complain(std::string("cannot copy ") + name + " into " + data + ": " + Reason(error));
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

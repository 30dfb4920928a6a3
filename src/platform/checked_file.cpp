#include "platform/checked_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/file_replacement.hpp"
#include "platform/file_steps.hpp"
#include "platform/halt.hpp"
#include "platform/machine.hpp"
#include "platform/text_console.hpp"

namespace platform {
namespace {

int ErrorCodeOf(int error, int fallback) {
    switch (error) {
        case ENOENT: return kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG: return kPathNotFound;
        case EMFILE:
        case ENFILE: return 4;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ENXIO: return kAccessDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return kDiskWriteError;
        case 0: return fallback;
        default: return error;
    }
}

[[noreturn]] void Fail(const FileVariable& file, std::string_view step, int code) {
    RunError(code, std::string(step) + " " + file.name);
}

void RequireOpen(const FileVariable& file, std::string_view step) {
    if (file.descriptor < 0) Fail(file, step, kFileNotOpen);
}

void OpenFor(FileVariable& file, int flags, std::string_view step) {
    if (!file.bound) Fail(file, step, 102);
    if (file.descriptor >= 0) CloseFile(file);
    const Outcome<int> descriptor = OpenRegularFile(file.name, flags);
    if (!descriptor) Fail(file, step, ErrorCodeOf(descriptor.Reason().error, kFileNotFound));
    file.descriptor = *descriptor;
    file.buffer.clear();
    file.bufferAt = 0;
    file.endOfData = false;
}

// Makes at least one unread byte available unless the file has ended.
bool FillBuffer(FileVariable& file) {
    if (file.bufferAt < file.buffer.size()) return true;
    if (file.endOfData) return false;
    char chunk[4096];
    ssize_t got;
    do {
        got = ::read(file.descriptor, chunk, sizeof chunk);
    } while (got < 0 && errno == EINTR);
    if (got < 0) Fail(file, "read", ErrorCodeOf(errno, kDiskReadError));
    file.buffer.assign(chunk, static_cast<std::size_t>(got));
    file.bufferAt = 0;
    if (got == 0) file.endOfData = true;
    return got > 0;
}

constexpr char kEndOfText = 0x1A;

constexpr mode_t kNewFileMode = 0644;

// Refuses what writing over the file in place would refuse (a folder, a
// write-protected file), since the rename would replace either without a
// question. Returns the old file's permissions, none for a new file.
std::optional<mode_t> ReplaceableMode(const FileVariable& file) {
    struct stat info {};
    if (::stat(file.name.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::nullopt;
        Fail(file, "create", ErrorCodeOf(errno, kAccessDenied));
    }
    if (!S_ISREG(info.st_mode)) Fail(file, "create", kAccessDenied);
    if (::access(file.name.c_str(), W_OK) != 0) {
        Fail(file, "create", ErrorCodeOf(errno, kAccessDenied));
    }
    return info.st_mode & 07777;
}

// A hidden name in the same folder: never a function file's name, and on
// the same disk, so the rename replaces the old file in one step.
std::string ReplacementName(std::string_view name, pid_t process, int attempt) {
    return "." + std::string(name) + "." + std::to_string(process) + "-" + std::to_string(attempt) +
           ".tmp";
}

constexpr int kLastAttempt = 100;
constexpr long kLargestProcess = 4194304;  // the kernel's limit on process numbers

// A decimal number from 0 to largest without sign or leading zero, all of
// the text.
std::optional<long> DecimalOf(std::string_view text, long largest) {
    if (text.empty() || (text.size() > 1 && text.front() == '0')) return std::nullopt;
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 0 || value > largest) {
        return std::nullopt;
    }
    return value;
}

// The name whose save a temporary of ReplacementName's pattern was for, if
// the name is exactly one that ReplacementName could have made.
std::optional<std::string_view> ReplacedName(std::string_view name) {
    constexpr std::string_view kSuffix = ".tmp";
    if (!name.starts_with('.') || !name.ends_with(kSuffix)) return std::nullopt;
    const std::string_view middle = name.substr(1, name.size() - 1 - kSuffix.size());
    const std::size_t dot = middle.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    const std::string_view numbers = middle.substr(dot + 1);
    const std::size_t dash = numbers.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto process = DecimalOf(numbers.substr(0, dash), kLargestProcess);
    if (!process || *process == 0 || !DecimalOf(numbers.substr(dash + 1), kLastAttempt)) {
        return std::nullopt;
    }
    return middle.substr(0, dot);
}

bool SameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The descriptor's file is still the one the name leads to.
bool StillNamed(int descriptor, const std::string& name) {
    struct stat opened {
    }, named{};
    return ::fstat(descriptor, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 &&
           SameFile(opened, named);
}

enum class Lock { taken, heldElsewhere, unsupported };

Lock TryLock(int descriptor) {
    int result;
    do {
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return Lock::taken;
    return errno == EWOULDBLOCK ? Lock::heldElsewhere : Lock::unsupported;
}

Replacement CreateReplacement(const FileVariable& file, std::optional<mode_t> mode) {
    for (int attempt = 0; attempt <= kLastAttempt; ++attempt) {
        Replacement replacement;
        replacement.name = file.name;
        replacement.temporaryName = ReplacementName(file.name, ::getpid(), attempt);
        const int descriptor = CreateFileAt(TheFileWatcher(), AT_FDCWD,
                                            replacement.temporaryName.c_str(),
                                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (descriptor < 0) {
            if (errno == EEXIST) continue;
            Fail(file, "create", ErrorCodeOf(errno, kAccessDenied));
        }
        // Until the lock is taken another instance's clean-up may take the
        // new file for a stale one: if it took the lock first, or removed
        // the file already, the file is its to remove, and another name is
        // tried. Where the file system has no locks, no clean-up can take
        // one either, and the file is safe from it.
        const Lock lock = TryLock(descriptor);
        if (lock == Lock::heldElsewhere ||
            (lock == Lock::taken && !StillNamed(descriptor, replacement.temporaryName))) {
            ::close(descriptor);
            continue;
        }
        replacement.descriptor = descriptor;
        // The old file's permissions carry over; a failure here costs
        // nothing but them.
        if (mode) (void)ChangeMode(TheFileWatcher(), replacement.descriptor, *mode);
        return replacement;
    }
    Fail(file, "create", kAccessDenied);
}

[[noreturn]] void Abandon(Replacement& replacement, std::string_view step, int code) {
    // Removed while still locked, so that no clean-up meanwhile took the
    // name for another file.
    if (replacement.descriptor >= 0) {
        UnlinkAt(TheFileWatcher(), AT_FDCWD, replacement.temporaryName.c_str());
        ::close(replacement.descriptor);
    }
    replacement.descriptor = -1;
    FileVariable file;
    file.name = replacement.name;
    Fail(file, step, code);
}

[[noreturn]] void FailedSearch(std::string_view pattern, int error) {
    RunError(ErrorCodeOf(error, kAccessDenied), "search " + std::string(pattern));
}

// Removes a temporary if no save holds its lock. It is opened without
// following a link or waiting, and removed only while locked and still
// under its name, so neither a save that has just begun nor a file put
// under the name meanwhile is lost.
void RemoveIfStale(const std::string& name) {
    struct stat named {};
    if (::lstat(name.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return;
    // Open for writing where possible, as an NFS lock needs; a temporary
    // carries its file's permissions, which may allow only one of the two.
    // Opening changes nothing in the file.
    int descriptor = -1;
    for (const int access : {O_RDWR, O_RDONLY, O_WRONLY}) {
        descriptor = ::open(name.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (descriptor >= 0 || (errno != EACCES && errno != EROFS)) break;
    }
    if (descriptor < 0) return;
    struct stat opened {};
    if (::fstat(descriptor, &opened) == 0 && SameFile(opened, named) &&
        TryLock(descriptor) == Lock::taken && StillNamed(descriptor, name)) {
        // Housekeeping only: a name that cannot be removed stays.
        (void)UnlinkAt(TheFileWatcher(), AT_FDCWD, name.c_str());
    }
    ::close(descriptor);
}

}  // namespace

void RunError(int code, std::string_view place) {
    const std::string report = "Runtime error " + std::to_string(code) + " at " +
                               std::string(place) + ".";
    WriteLine(report);
    std::cerr << report << std::endl;
    throw Halt{code, report};
}

void BindFile(FileVariable& file, std::string_view name) {
    if (file.descriptor >= 0) CloseFile(file);
    file = FileVariable{};
    file.name = std::string(name);
    // Every file of the program lives in the current directory.
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        Fail(file, "bind", kPathNotFound);
    }
    file.bound = true;
}

Outcome<int> OpenRegularFile(const std::string& name, int flags) {
    // A FIFO or a device is refused before it is opened, so that nothing of
    // it runs; opening without blocking covers one swapped in meanwhile.
    struct stat info {};
    if (::stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return FailedWith(S_ISDIR(info.st_mode) ? EISDIR : ENXIO);
    }
    const int descriptor = ::open(name.c_str(), (flags & ~O_TRUNC) | O_NONBLOCK | O_CLOEXEC,
                                  kNewFileMode);
    if (descriptor < 0) return FailedWith(errno);
    int error = 0;
    if (::fstat(descriptor, &info) != 0) {
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
    } else if (::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0 ||
               ((flags & O_TRUNC) != 0 && ::ftruncate(descriptor, 0) != 0)) {
        error = errno;
    }
    if (error != 0) {
        ::close(descriptor);
        return FailedWith(error);
    }
    return descriptor;
}

void OpenForReading(FileVariable& file) { OpenFor(file, O_RDONLY, "open"); }

void ReadRecord(FileVariable& file, std::span<std::uint8_t> record) {
    RequireOpen(file, "read");
    std::size_t done = 0;
    while (done < record.size()) {
        const ssize_t got = ::read(file.descriptor, record.data() + done, record.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) Fail(file, "read", ErrorCodeOf(errno, kDiskReadError));
        if (got == 0) Fail(file, "read", kDiskReadError);
        done += static_cast<std::size_t>(got);
    }
}

void CloseFile(FileVariable& file) {
    RequireOpen(file, "close");
    const int descriptor = file.descriptor;
    file.descriptor = -1;
    if (::close(descriptor) != 0 && errno != EINTR) {
        Fail(file, "close", ErrorCodeOf(errno, kDiskWriteError));
    }
}

void EraseFile(FileVariable& file) {
    if (!file.bound) Fail(file, "erase", 102);
    struct stat info {};
    if (::lstat(file.name.c_str(), &info) == 0 && !S_ISREG(info.st_mode) &&
        !S_ISLNK(info.st_mode)) {
        Fail(file, "erase", kAccessDenied);
    }
    // A write-protected file is kept, as the old file system kept it.
    if (::access(file.name.c_str(), W_OK) != 0 && errno != ENOENT) {
        Fail(file, "erase", ErrorCodeOf(errno, kAccessDenied));
    }
    if (UnlinkAt(TheFileWatcher(), AT_FDCWD, file.name.c_str()) != 0) {
        Fail(file, "erase", ErrorCodeOf(errno, kFileNotFound));
    }
    // Erased for good once the folder is on the disk: a power cut would
    // otherwise bring the file back.
    FlushFolderOf(file.name);
}

void ReadFirstRecord(std::string_view name, std::span<std::uint8_t> record) {
    FileVariable file;
    BindFile(file, name);
    OpenForReading(file);
    ReadRecord(file, record);
    CloseFile(file);
}

Replacement BeginReplacement(std::string_view name, std::span<const std::uint8_t> record) {
    // Past a file-size limit the write itself fails (EFBIG), as on a full
    // disk, instead of the signal ending the program half-way.
    ::signal(SIGXFSZ, SIG_IGN);
    FileVariable file;
    BindFile(file, name);
    const std::optional<mode_t> mode = ReplaceableMode(file);
    Replacement replacement = CreateReplacement(file, mode);
    const Outcome<> written = WriteWholeAndFlush(replacement.descriptor, record.data(),
                                                 record.size());
    if (!written)
        Abandon(replacement, "write", ErrorCodeOf(written.Reason().error, kDiskWriteError));
    return replacement;
}

void FinishReplacement(Replacement& replacement) {
    const Outcome<> renamed = RenameIntoPlace(replacement.temporaryName, replacement.name);
    if (!renamed) Abandon(replacement, "write", ErrorCodeOf(renamed.Reason().error, kAccessDenied));
    // The lock is held until the temporary's name is gone. The record was
    // on the disk before the rename, so a failing close loses nothing, but
    // it is still reported.
    const int descriptor = replacement.descriptor;
    replacement.descriptor = -1;
    if (::close(descriptor) != 0 && errno != EINTR) {
        FileVariable file;
        file.name = replacement.name;
        Fail(file, "close", ErrorCodeOf(errno, kDiskWriteError));
    }
}

void WriteOnlyRecord(std::string_view name, std::span<const std::uint8_t> record) {
    Replacement replacement = BeginReplacement(name, record);
    FinishReplacement(replacement);
}

std::vector<std::string> ReadCurrentFolder(std::string_view pattern) {
    DIR* folder = ::opendir(".");
    if (folder == nullptr) FailedSearch(pattern, errno);
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (entry == nullptr) break;
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    const int error = errno;
    ::closedir(folder);
    if (error != 0) FailedSearch(pattern, error);
    return names;
}

void RemoveStaleReplacements(bool (*isSavedName)(std::string_view name)) {
    for (const std::string& name : ReadCurrentFolder("*.*")) {
        const std::optional<std::string_view> saved = ReplacedName(name);
        if (saved && isSavedName(*saved)) RemoveIfStale(name);
    }
}

void OpenTextForReading(FileVariable& file) { OpenFor(file, O_RDONLY, "open"); }

bool AtEndOfText(FileVariable& file) {
    RequireOpen(file, "read");
    return !FillBuffer(file) || file.buffer[file.bufferAt] == kEndOfText;
}

std::string ReadTextLine(FileVariable& file, std::size_t maxLength) {
    RequireOpen(file, "read");
    std::string line;
    while (FillBuffer(file)) {
        const char c = file.buffer[file.bufferAt];
        if (c == kEndOfText) break;
        ++file.bufferAt;
        if (c == '\n') break;
        if (c == '\r') {
            if (FillBuffer(file) && file.buffer[file.bufferAt] == '\n') ++file.bufferAt;
            break;
        }
        if (line.size() < maxLength) line.push_back(c);
    }
    return line;
}

}  // namespace platform

#include "platform/checked_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <optional>
#include <string>

#include "platform/halt.hpp"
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
        case EISDIR: return kAccessDenied;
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
    const int descriptor = ::open(file.name.c_str(), flags | O_CLOEXEC, 0644);
    if (descriptor < 0) Fail(file, step, ErrorCodeOf(errno, kFileNotFound));
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(descriptor);
        Fail(file, step, kAccessDenied);
    }
    file.descriptor = descriptor;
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

// A record is saved into a new file beside the old one, which replaces it
// only once the whole record is on the disk: a failed save leaves the old
// file as it was.
struct ReplacementFile {
    std::string name;
    int descriptor = -1;
};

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
    if (S_ISDIR(info.st_mode)) Fail(file, "create", kAccessDenied);
    if (::access(file.name.c_str(), W_OK) != 0) {
        Fail(file, "create", ErrorCodeOf(errno, kAccessDenied));
    }
    return info.st_mode & 07777;
}

// A hidden name in the same folder: never a function file's name, and on
// the same disk, so the rename replaces the old file in one step.
ReplacementFile CreateReplacement(const FileVariable& file, std::optional<mode_t> mode) {
    for (int attempt = 0;; ++attempt) {
        ReplacementFile replacement;
        replacement.name = "." + file.name + "." + std::to_string(::getpid()) + "-" +
                           std::to_string(attempt) + ".tmp";
        replacement.descriptor = ::open(replacement.name.c_str(),
                                        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (replacement.descriptor >= 0) {
            // The old file's permissions carry over; a failure here costs
            // nothing but them.
            if (mode) (void)::fchmod(replacement.descriptor, *mode);
            return replacement;
        }
        if (errno != EEXIST || attempt >= 100) {
            Fail(file, "create", ErrorCodeOf(errno, kAccessDenied));
        }
    }
}

[[noreturn]] void Abandon(ReplacementFile& replacement, const FileVariable& file,
                          std::string_view step, int code) {
    if (replacement.descriptor >= 0) ::close(replacement.descriptor);
    replacement.descriptor = -1;
    ::unlink(replacement.name.c_str());
    Fail(file, step, code);
}

// Makes the rename itself last through a power cut; the record is already
// safe under one name or the other, so a failure here is not reported.
void SyncCurrentFolder() {
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    (void)::fsync(folder);
    ::close(folder);
}

}  // namespace

void RunError(int code, std::string_view place) {
    const std::string report =
        "Runtime error " + std::to_string(code) + " at " + std::string(place) + ".";
    WriteLine(report);
    std::cerr << report << std::endl;
    HaltProgram(code);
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

void OpenForReading(FileVariable& file) { OpenFor(file, O_RDONLY, "open"); }

void CreateOrTruncate(FileVariable& file) {
    OpenFor(file, O_WRONLY | O_CREAT | O_TRUNC, "create");
}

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
    if (::lstat(file.name.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        Fail(file, "erase", kAccessDenied);
    }
    // A write-protected file is kept, as the old file system kept it.
    if (::access(file.name.c_str(), W_OK) != 0 && errno != ENOENT) {
        Fail(file, "erase", ErrorCodeOf(errno, kAccessDenied));
    }
    if (::unlink(file.name.c_str()) != 0) Fail(file, "erase", ErrorCodeOf(errno, kFileNotFound));
}

void ReadFirstRecord(std::string_view name, std::span<std::uint8_t> record) {
    FileVariable file;
    BindFile(file, name);
    OpenForReading(file);
    ReadRecord(file, record);
    CloseFile(file);
}

void WriteOnlyRecord(std::string_view name, std::span<const std::uint8_t> record) {
    FileVariable file;
    BindFile(file, name);
    const std::optional<mode_t> mode = ReplaceableMode(file);
    ReplacementFile replacement = CreateReplacement(file, mode);
    std::size_t done = 0;
    while (done < record.size()) {
        const ssize_t put =
            ::write(replacement.descriptor, record.data() + done, record.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            Abandon(replacement, file, "write", ErrorCodeOf(put < 0 ? errno : 0, kDiskWriteError));
        }
        done += static_cast<std::size_t>(put);
    }
    if (::fsync(replacement.descriptor) != 0) {
        Abandon(replacement, file, "write", ErrorCodeOf(errno, kDiskWriteError));
    }
    const int descriptor = replacement.descriptor;
    replacement.descriptor = -1;
    if (::close(descriptor) != 0 && errno != EINTR) {
        Abandon(replacement, file, "close", ErrorCodeOf(errno, kDiskWriteError));
    }
    if (::rename(replacement.name.c_str(), file.name.c_str()) != 0) {
        Abandon(replacement, file, "write", ErrorCodeOf(errno, kAccessDenied));
    }
    SyncCurrentFolder();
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

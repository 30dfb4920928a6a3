#include "first_copies.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

using platform::FileStepWatcher;

int CopyBytes(FileStepWatcher* watcher, int from, int to) {
    if (::lseek(from, 0, SEEK_SET) != 0) return errno;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0) return platform::SyncFile(watcher, to) == 0 ? 0 : errno;
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = platform::WriteSome(watcher, to, buffer + done,
                                                    static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            if (put == 0) return ENOSPC;
            done += put;
        }
    }
}

// What a file system without links, or without renames that keep what is in
// the way, answers when asked for one.
bool Unsupported(int error) {
    return error == EPERM || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// Puts the whole unnamed copy under its name unless something is there
// already. Returns 0 or the error.
int LinkUnlessTaken(FileStepWatcher* watcher, int copy, int folder, const char* name) {
    const std::string open = "/proc/self/fd/" + std::to_string(copy);
    if (platform::LinkAt(watcher, AT_FDCWD, open.c_str(), folder, name, AT_SYMLINK_FOLLOW) == 0 ||
        errno == EEXIST) {
        return 0;
    }
    if (errno != ENOENT) return errno;
    // Without /proc, the same with the privilege it needs.
    if (platform::LinkAt(watcher, copy, "", folder, name, AT_EMPTY_PATH) == 0 || errno == EEXIST)
        return 0;
    return errno;
}

// A hidden file of a fresh name beside the copy's, never an existing entry
// or a link: its descriptor, or -1 with errno.
int CreateHidden(FileStepWatcher* watcher, int folder, const char* name, std::string& hidden) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char bytes[6] = {};
        if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
            for (std::size_t i = 0; i < sizeof bytes; ++i)
                bytes[i] = static_cast<unsigned char>(::getpid() * 31 + attempt * 7 + i);
        }
        hidden = "." + std::string(name) + ".";
        for (const unsigned char byte : bytes) hidden += kLetters[byte % (sizeof kLetters - 1)];
        const int copy = platform::CreateFileAt(watcher, folder, hidden.c_str(),
                                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (copy >= 0 || errno != EEXIST) return copy;
    }
    return -1;
}

// Where there is neither: the copy made under its name, which it takes only
// if nothing is there, and removed again if it cannot be made whole.
int CopyUnderTheName(FileStepWatcher* watcher, int from, int folder, const char* name,
                     mode_t mode) {
    const int copy = platform::CreateFileAt(watcher, folder, name,
                                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (copy < 0) return errno == EEXIST ? 0 : errno;
    const int error = CopyBytes(watcher, from, copy);
    ::close(copy);
    if (error != 0) platform::UnlinkAt(watcher, folder, name);
    return error;
}

// Gives the whole hidden copy the name without replacing anything there:
// 0, or the error of the last way tried.
int PlaceHidden(FileStepWatcher* watcher, int folder, const std::string& hidden, const char* name) {
    if (platform::LinkAt(watcher, folder, hidden.c_str(), folder, name, 0) == 0 || errno == EEXIST)
        return 0;
    if (!Unsupported(errno)) return errno;
    if (platform::RenameAt(watcher, folder, hidden.c_str(), folder, name, RENAME_NOREPLACE) == 0 ||
        errno == EEXIST) {
        return 0;
    }
    return errno;
}

// Where the file system has no unnamed files: a hidden copy, linked or
// renamed to the name, then removed.
int CopyThroughHidden(FileStepWatcher* watcher, int from, int folder, const char* name,
                      mode_t mode) {
    std::string hidden;
    const int copy = CreateHidden(watcher, folder, name, hidden);
    if (copy < 0) return errno;
    // A file system that keeps no modes refuses this: it costs only the mode.
    (void)platform::ChangeMode(watcher, copy, mode);
    const int error = CopyBytes(watcher, from, copy);
    ::close(copy);
    const int placeError = error == 0 ? PlaceHidden(watcher, folder, hidden, name) : 0;
    platform::UnlinkAt(watcher, folder, hidden.c_str());
    if (Unsupported(placeError)) return CopyUnderTheName(watcher, from, folder, name, mode);
    return error != 0 ? error : placeError;
}

int CopyInto(FileStepWatcher* watcher, int from, int folder, const char* name, mode_t mode) {
    const int copy = platform::CreateFileAt(watcher, folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC,
                                            mode);
    if (copy < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            return CopyThroughHidden(watcher, from, folder, name, mode);
        return errno;
    }
    const int error = CopyBytes(watcher, from, copy);
    const int linkError = error == 0 ? LinkUnlessTaken(watcher, copy, folder, name) : 0;
    ::close(copy);
    // An unnamed file that cannot be linked (no /proc and no privilege, or a
    // file system that links nothing): the named way.
    if (linkError == ENOENT || Unsupported(linkError))
        return CopyThroughHidden(watcher, from, folder, name, mode);
    return error != 0 ? error : linkError;
}

}  // namespace

CopyResult CopyWhenMissing(FileStepWatcher* watcher, const std::string& shipped, int folder,
                           const char* name) {
    const int from = ::open(shipped.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (from < 0 || ::fstat(from, &status) != 0) {
        const CopyResult failed{CopyFailure::ReadingShipped, errno};
        if (from >= 0) ::close(from);
        return failed;
    }
    // As cp makes it: the shipped file's permissions, less the umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = status.st_mode & 0666 & ~mask;
    int error = CopyInto(watcher, from, folder, name, mode);
    ::close(from);
    if (error != 0) return CopyResult{CopyFailure::Writing, error};
    // The new name lasts through a power cut only once the folder is on the
    // disk; a folder that cannot be flushed still holds the whole copy.
    (void)platform::SyncFolder(watcher, folder);
    return CopyResult{};
}

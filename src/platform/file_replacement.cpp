/*
 * Replaces a file's content so that its name leads to the old bytes or the new ones, not to a part
 * of them. WriteWholeAndFlush must succeed on the temporary before RenameIntoPlace is called;
 * renamed earlier, the name could lead to unwritten data after a power cut.
 */
#include "platform/file_replacement.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_steps.hpp"
#include "platform/machine.hpp"

namespace platform {

Outcome<> WriteWholeAndFlush(int descriptor, const void* bytes, std::size_t size) {
    const char* next = static_cast<const char*>(bytes);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = WriteSome(TheFileWatcher(), descriptor, next + done, size - done);
        // A signal came before any byte was taken, so the same bytes are tried again.
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return FailedWith(errno);
        if (wrote == 0) return FailedWith(ENOSPC);
        done += static_cast<std::size_t>(wrote);
    }
    if (SyncFile(TheFileWatcher(), descriptor) != 0) return FailedWith(errno);
    return Done{};
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // For "/a" the part before the slash is empty, so the root is named outright.
    return slash == 0 ? "/" : path.substr(0, slash);
}

Outcome<> RenameIntoPlace(const std::string& temporary, const std::string& name) {
    if (RenameAt(TheFileWatcher(), AT_FDCWD, temporary.c_str(), AT_FDCWD, name.c_str(), 0) != 0)
        return FailedWith(errno);
    FlushFolderOf(name);
    return Done{};
}

void FlushFolderOf(const std::string& path) {
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    (void)SyncFolder(TheFileWatcher(), folder);
    ::close(folder);
}

}  // namespace platform

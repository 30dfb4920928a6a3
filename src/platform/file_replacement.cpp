#include "platform/file_replacement.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_steps.hpp"
#include "platform/machine.hpp"

namespace platform {

int WriteWholeAndFlush(int descriptor, const void* bytes, std::size_t size) {
    const char* next = static_cast<const char*>(bytes);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = WriteSome(TheFileWatcher(), descriptor, next + done, size - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return errno;
        if (wrote == 0) return ENOSPC;
        done += static_cast<std::size_t>(wrote);
    }
    return SyncFile(TheFileWatcher(), descriptor) == 0 ? 0 : errno;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int RenameIntoPlace(const std::string& temporary, const std::string& name) {
    if (RenameAt(TheFileWatcher(), AT_FDCWD, temporary.c_str(), AT_FDCWD, name.c_str(), 0) != 0)
        return errno;
    FlushFolderOf(name);
    return 0;
}

void FlushFolderOf(const std::string& path) {
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    (void)SyncFolder(TheFileWatcher(), folder);
    ::close(folder);
}

}  // namespace platform

/*
 * Runs the system calls that change files, letting an optional watcher see or refuse each one.
 * Every wrapper describes its call in a FileStep and hands both to Take, which asks the watcher,
 * makes the call and reports the result. Callers get the system call's own conventions, -1 with
 * errno set on failure, whether the system or the watcher refused.
 */
#include "platform/file_steps.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {
namespace {

// A refusal is an errno value, and 0 lets the step go on. If the watcher answers ENOSPC to a
// write, WriteSome returns -1 with that errno, nothing is written and Done is not called.
template <typename Call>
auto Take(FileStepWatcher* watcher, const FileStep& step, Call call) -> decltype(call()) {
    if (watcher == nullptr) return call();
    if (const int refusal = watcher->Refusal(step); refusal != 0) {
        errno = refusal;
        return -1;
    }
    const auto result = call();
    // Done may make calls that change errno, so the step's own value is kept and put back for the
    // caller. Failed calls are reported to Done too.
    const int error = errno;
    watcher->Done(step, static_cast<long>(result));
    errno = error;
    return result;
}

}  // namespace

int CreateFileAt(FileStepWatcher* watcher, int folder, const char* name, int flags, mode_t mode) {
    FileStep step;
    step.kind = FileStepKind::Create;
    step.folder = folder;
    step.name = name;
    step.flags = flags;
    return Take(watcher, step, [&] { return ::openat(folder, name, flags, mode); });
}

// May take fewer bytes than asked, as write(2) does; WriteWholeAndFlush loops for the rest.
ssize_t WriteSome(FileStepWatcher* watcher, int descriptor, const void* bytes, std::size_t size) {
    FileStep step;
    step.kind = FileStepKind::Write;
    step.descriptor = descriptor;
    step.bytes = bytes;
    step.size = size;
    return Take(watcher, step, [&] { return ::write(descriptor, bytes, size); });
}

int SyncFile(FileStepWatcher* watcher, int descriptor) {
    FileStep step;
    step.kind = FileStepKind::SyncFile;
    step.descriptor = descriptor;
    return Take(watcher, step, [&] { return ::fsync(descriptor); });
}

// The same fsync as SyncFile, under a kind of its own so that a watcher can tell the two apart.
int SyncFolder(FileStepWatcher* watcher, int folder) {
    FileStep step;
    step.kind = FileStepKind::SyncFolder;
    step.descriptor = folder;
    return Take(watcher, step, [&] { return ::fsync(folder); });
}

int RenameAt(FileStepWatcher* watcher, int folder, const char* name, int toFolder,
             const char* toName, unsigned flags) {
    FileStep step;
    step.kind = FileStepKind::Rename;
    step.folder = folder;
    step.name = name;
    step.toFolder = toFolder;
    step.toName = toName;
    step.flags = static_cast<int>(flags);
    return Take(watcher, step, [&] {
        // A plain rename needs no more than renameat, which every C library
        // has (the web build's has no renameat2).
        if (flags == 0) return ::renameat(folder, name, toFolder, toName);
#if defined(__EMSCRIPTEN__)
        errno = EINVAL;
        return -1;
#else
        return ::renameat2(folder, name, toFolder, toName, flags);
#endif
    });
}

int LinkAt(FileStepWatcher* watcher, int folder, const char* name, int toFolder, const char* toName,
           int flags) {
    FileStep step;
    step.kind = FileStepKind::Link;
    step.folder = folder;
    step.name = name;
    step.toFolder = toFolder;
    step.toName = toName;
    step.flags = flags;
    return Take(watcher, step, [&] { return ::linkat(folder, name, toFolder, toName, flags); });
}

// With flags 0, unlinkat removes names of files but refuses a folder.
int UnlinkAt(FileStepWatcher* watcher, int folder, const char* name) {
    FileStep step;
    step.kind = FileStepKind::Unlink;
    step.folder = folder;
    step.name = name;
    return Take(watcher, step, [&] { return ::unlinkat(folder, name, 0); });
}

int ChangeMode(FileStepWatcher* watcher, int descriptor, mode_t mode) {
    FileStep step;
    step.kind = FileStepKind::ChangeMode;
    step.descriptor = descriptor;
    return Take(watcher, step, [&] { return ::fchmod(descriptor, mode); });
}

}  // namespace platform

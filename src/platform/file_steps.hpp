#pragma once
// The steps that change what a file system keeps: creating a file, writing
// it, flushing a file or a folder to the disk, renaming, linking, unlinking
// and setting a mode. Every save, zqtool's outputs and the launcher's copies
// take them here, so that a watcher can see them all (a power cut is modelled
// from their record) and refuse some as an odd file system would. Without a
// watcher each is the system call alone.
#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace platform {

enum class FileStepKind {
    Create,      // open(2) with O_CREAT or O_TMPFILE; result: the descriptor
    Write,       // result: the bytes written
    SyncFile,    // fsync(2) of a file
    SyncFolder,  // fsync(2) of a folder
    Rename,      // renameat2(2), flags as given
    Link,        // linkat(2), flags as given
    Unlink,
    ChangeMode,  // fchmod(2)
};

// One step as asked for. Names are relative to their folder descriptor
// (AT_FDCWD for the current folder) unless they start with '/'.
struct FileStep {
    FileStepKind kind = FileStepKind::Create;
    int descriptor = -1;  // the file or folder it works on
    int folder = -1;
    std::string_view name;
    int toFolder = -1;
    std::string_view toName;
    int flags = 0;
    const void* bytes = nullptr;
    std::size_t size = 0;
};

class FileStepWatcher {
public:
    virtual ~FileStepWatcher() = default;
    // An error number makes the step fail with it before anything is done.
    virtual int Refusal(const FileStep& step) = 0;
    // The step's result, -1 when it failed (errno is left as it was).
    virtual void Done(const FileStep& step, long result) = 0;
};

// Each returns what its system call returns, errno set on failure.
int CreateFileAt(FileStepWatcher* watcher, int folder, const char* name, int flags, mode_t mode);
ssize_t WriteSome(FileStepWatcher* watcher, int descriptor, const void* bytes, std::size_t size);
int SyncFile(FileStepWatcher* watcher, int descriptor);
int SyncFolder(FileStepWatcher* watcher, int folder);
int RenameAt(FileStepWatcher* watcher, int folder, const char* name, int toFolder,
             const char* toName, unsigned flags);
int LinkAt(FileStepWatcher* watcher, int folder, const char* name, int toFolder, const char* toName,
           int flags);
int UnlinkAt(FileStepWatcher* watcher, int folder, const char* name);
int ChangeMode(FileStepWatcher* watcher, int descriptor, mode_t mode);

}  // namespace platform

#pragma once
// A power cut, modelled as SQLite's crash tests do: the file steps taken in a
// folder are recorded (through the platform's file-step watcher), then a cut
// after every one of them is looked at, with everything not yet made durable
// lost. A write not flushed with fsync may be gone, half there, or there as
// zeros; a change of names (create, rename, link, unlink) not followed by a
// flush of its folder may be undone, each independently of the others.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/file_steps.hpp"

namespace testing_support {

// The files of a folder: name, bytes.
using FolderContent = std::map<std::string, std::string>;

// Which cuts a check looks at: all, or only the one after the last step
// (where everything must have been made durable).
enum class Cuts { Every, Last };

class PowerCutRecorder : public platform::FileStepWatcher {
public:
    // Watches the folder from its content now.
    explicit PowerCutRecorder(const std::filesystem::path& folder);

    // Steps this answers with an error number fail with it, as on a file
    // system without them (0: the step is taken).
    void RefuseWith(std::function<int(const platform::FileStep&)> refusal) {
        refusal_ = std::move(refusal);
    }

    int Refusal(const platform::FileStep& step) override;
    void Done(const platform::FileStep& step, long result) override;

    // The recorded steps that changed something in the folder.
    std::vector<std::string> Steps() const;
    // Every content a cut after the first `steps` of them may leave.
    std::vector<FolderContent> AfterCut(std::size_t steps) const;

    // What a cut may leave that it must not: after any cut each file of the
    // folder before or after the recording holds its content of before or
    // of after, whole (or is missing where it was missing); after the last
    // step, its content of after only. Names of neither (temporaries) are
    // free. `alsoRequired` may add a rule over the whole folder (its
    // complaint, empty when kept). Also a fault: the model's end differing
    // from the real folder's.
    std::vector<std::string> Faults(
        Cuts cuts = Cuts::Every,
        const std::function<std::string(const FolderContent&)>& alsoRequired = {}) const;

    struct Operation;
    struct Inode;

private:
    bool InFolder(const std::filesystem::path& path) const;
    std::string OwnName(int folder, std::string_view name) const;
    int InodeOfSource(const platform::FileStep& step) const;
    void Created(const platform::FileStep& step, int descriptor);
    void Record(Operation operation);

    std::filesystem::path folder_;
    FolderContent before_;
    std::vector<Operation> operations_;
    std::map<int, std::pair<int, std::size_t>> open_;  // descriptor: inode, offset
    std::vector<std::string> initialNames_;
    std::function<int(const platform::FileStep&)> refusal_;
    int inodes_ = 0;
    std::map<std::string, int> bound_;  // live names while recording
};

struct PowerCutRecorder::Operation {
    enum class Kind { Bind, Write, SyncFile, SyncFolder } kind = Kind::Bind;
    std::vector<std::pair<std::string, int>> bindings;  // name, inode (-1: none)
    int inode = -1;
    std::size_t offset = 0;
    std::string bytes;
    std::string description;
};

// Installs a watcher in the machine for the scope of this object.
class MachineWatchedBy {
public:
    explicit MachineWatchedBy(platform::FileStepWatcher& watcher);
    ~MachineWatchedBy();
    MachineWatchedBy(const MachineWatchedBy&) = delete;
    MachineWatchedBy& operator=(const MachineWatchedBy&) = delete;
};

// The files of a real folder now.
FolderContent ContentOf(const std::filesystem::path& folder);

}  // namespace testing_support

/*
 * Records the file steps made in one folder and works out what a power cut after them could leave
 * there. Done turns successful steps into operations, which keep names apart from contents, since
 * a name lasts once the folder is flushed and contents once the file is. AfterCut replays the
 * first of these operations and PossibleContents spells out the combinations that may survive;
 * Faults holds them against the folder before and after. The recorder has to be made before the
 * first step it is to see, because its starting names and bytes are read then.
 */
#include "support/power_cut.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "platform/machine.hpp"

namespace testing_support {

namespace fs = std::filesystem;
using platform::FileStep;
using platform::FileStepKind;
using Operation = PowerCutRecorder::Operation;

// The contents of one file, whatever names lead to it: durable is what the last fsync secured, and
// current is that with the pending writes applied in order.
struct PowerCutRecorder::Inode {
    std::string durable;
    std::string current;
    std::vector<std::pair<std::size_t, std::string>> pending;  // writes since the last fsync
};

namespace {

// AT_FDCWD is no open descriptor and has no entry in /proc, so it is answered with the current
// folder. A descriptor that cannot be looked up gives an empty string.
std::string PathOfDescriptor(int descriptor) {
    if (descriptor == AT_FDCWD) return fs::current_path().string();
    std::error_code error;
    const fs::path path = fs::read_symlink("/proc/self/fd/" + std::to_string(descriptor), error);
    return error ? "" : path.string();
}

// A folder's names at a cut: each name the live one or its durable one.
struct Replay {
    std::map<std::string, int> durable;             // names as last flushed
    std::vector<const Operation*> pendingBindings;  // since then, in order
    // Indexed by the inode numbers that the bindings carry.
    std::vector<PowerCutRecorder::Inode> inodes;
};

// Writes past the end fill the hole with zeros: "x" put at offset 4 of "ab" gives a, b, two zero
// bytes and x. Even an empty write lengthens the content up to its offset.
void Put(std::string& content, std::size_t offset, std::string_view bytes) {
    if (content.size() < offset + bytes.size()) content.resize(offset + bytes.size());
    content.replace(offset, bytes.size(), bytes);
}

// Each way the unflushed writes of a file may come through a cut: none of
// them, all, the first half of their bytes, or their room taken but zeros.
std::vector<std::string> VariantsOf(const PowerCutRecorder::Inode& inode) {
    if (inode.pending.empty()) return {inode.durable};
    std::size_t total = 0;
    for (const auto& [offset, bytes] : inode.pending) total += bytes.size();
    std::string half = inode.durable, zeros = inode.durable;
    // The budget is spent in the order of the writes. With 6 bytes at 0 and 4 at 6 in a new file
    // it is 5: the first write gives five bytes and the second none, though Put still lengthens
    // the half to 6 with a zero.
    std::size_t budget = total / 2;
    for (const auto& [offset, bytes] : inode.pending) {
        const std::size_t taken = std::min(budget, bytes.size());
        Put(half, offset, std::string_view(bytes).substr(0, taken));
        budget -= taken;
        Put(zeros, offset, std::string(bytes.size(), '\0'));
    }
    std::vector<std::string> variants = {inode.durable, inode.current, half, zeros};
    // Equal variants are dropped here because their number multiplies the combinations in
    // PossibleContents.
    std::sort(variants.begin(), variants.end());
    variants.erase(std::unique(variants.begin(), variants.end()), variants.end());
    return variants;
}

// Twelve pending changes already make 4096 subsets to try, and each further one doubles that.
constexpr std::size_t kMostPending = 12;

// Every content the durable names and files, with any of the pending
// changes of names and any variant of each file's unflushed writes, make.
std::vector<FolderContent> PossibleContents(const Replay& replay) {
    const std::size_t pending = replay.pendingBindings.size();
    if (pending > kMostPending) throw std::length_error("too many unflushed changes of names");

    std::set<FolderContent> contents;
    // Each bit of kept says whether one pending change reached the disk: with two pending, kept =
    // 2 applies the second without the first. A change's bindings go together, so a rename comes
    // through whole or not at all.
    for (unsigned kept = 0; kept < (1u << pending); ++kept) {
        std::map<std::string, int> names = replay.durable;
        for (std::size_t i = 0; i < pending; ++i) {
            if ((kept & (1u << i)) == 0) continue;
            for (const auto& [name, inode] : replay.pendingBindings[i]->bindings) {
                if (inode < 0) {
                    names.erase(name);
                } else {
                    names[name] = inode;
                }
            }
        }
        // The files these names lead to, each in every way its end may be.
        std::vector<int> inodes;
        for (const auto& [name, inode] : names) inodes.push_back(inode);
        // Two names linked to one file share its inode; taking it once makes both show the same
        // variant.
        std::sort(inodes.begin(), inodes.end());
        inodes.erase(std::unique(inodes.begin(), inodes.end()), inodes.end());
        std::vector<std::vector<std::string>> variants;
        // Starts at 1 so that a folder left with no names still yields one content, the empty one.
        std::size_t combinations = 1;
        for (const int inode : inodes) {
            variants.push_back(VariantsOf(replay.inodes[static_cast<std::size_t>(inode)]));
            combinations *= variants.back().size();
        }
        // The combination is read as a number whose digits pick the variants. With 2 variants of
        // one file and 3 of the next, combination 5 picks 5 % 2 = 1 for the first, leaving 2, and
        // 2 % 3 = 2 for the second.
        for (std::size_t combination = 0; combination < combinations; ++combination) {
            std::map<int, const std::string*> chosen;
            std::size_t rest = combination;
            for (std::size_t i = 0; i < inodes.size(); ++i) {
                chosen[inodes[i]] = &variants[i][rest % variants[i].size()];
                rest /= variants[i].size();
            }
            FolderContent content;
            for (const auto& [name, inode] : names) content[name] = *chosen.at(inode);
            contents.insert(std::move(content));
        }
    }
    return {contents.begin(), contents.end()};
}

}  // namespace

// Takes the regular files directly in the folder, whole and in binary; subfolders and what they
// hold are left out.
FolderContent ContentOf(const fs::path& folder) {
    FolderContent content;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        content[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in),
                                                     std::istreambuf_iterator<char>()};
    }
    return content;
}

PowerCutRecorder::PowerCutRecorder(const fs::path& folder)
    : folder_(fs::canonical(folder)), before_(ContentOf(folder_)) {
    // AfterCut numbers these files by their place in initialNames_, so names and inode numbers
    // have to be given out in the same order here.
    for (const auto& [name, bytes] : before_) {
        initialNames_.push_back(name);
        bound_[name] = inodes_++;
    }
}

int PowerCutRecorder::Refusal(const FileStep& step) { return refusal_ ? refusal_(step) : 0; }

bool PowerCutRecorder::InFolder(const fs::path& path) const {
    std::error_code error;
    // folder_ is canonical, so the other path must be made so too before they are compared. The
    // weak form also accepts a path that does not exist, and an error counts as outside.
    const fs::path canonical = fs::weakly_canonical(path, error);
    return !error && canonical == folder_;
}

// The name in the watched folder that a step's name means, else empty.
std::string PowerCutRecorder::OwnName(int folder, std::string_view name) const {
    // A name starting with a slash stands by itself; another is taken from the folder that the
    // descriptor is open on.
    const fs::path path = !name.empty() && name.front() == '/'
                              ? fs::path(name)
                              : fs::path(PathOfDescriptor(folder)) / fs::path(name);
    return InFolder(path.parent_path()) ? path.filename().string() : "";
}

// A link can name its source by the descriptor itself with an empty name, by its /proc/self/fd
// entry, or by an ordinary name. The first two reach files that have no name yet. A source the
// recorder does not know gives -1.
int PowerCutRecorder::InodeOfSource(const FileStep& step) const {
    if ((step.flags & AT_EMPTY_PATH) != 0 && step.name.empty()) {
        const auto open = open_.find(step.folder);
        return open == open_.end() ? -1 : open->second.first;
    }
    constexpr std::string_view kOpenFiles = "/proc/self/fd/";
    if (step.name.starts_with(kOpenFiles)) {
        const auto open = open_.find(std::stoi(std::string(step.name.substr(kOpenFiles.size()))));
        return open == open_.end() ? -1 : open->second.first;
    }
    const auto bound = bound_.find(OwnName(step.folder, step.name));
    return bound == bound_.end() ? -1 : bound->second;
}

// Keeps bound_ at the live names as operations are added, so that later steps find the right
// inode; a negative inode removes the name.
void PowerCutRecorder::Record(Operation operation) {
    for (const auto& [name, inode] : operation.bindings) {
        if (inode < 0) {
            bound_.erase(name);
        } else {
            bound_[name] = inode;
        }
    }
    operations_.push_back(std::move(operation));
}

namespace {

// The kind is left at the default of Operation, which AfterCut needs to be Bind.
Operation Bind(std::vector<std::pair<std::string, int>> bindings, std::string description) {
    Operation operation;
    operation.bindings = std::move(bindings);
    operation.description = std::move(description);
    return operation;
}

Operation OfFile(Operation::Kind kind, int inode, std::string description) {
    Operation operation;
    operation.kind = kind;
    operation.inode = inode;
    operation.description = std::move(description);
    return operation;
}

}  // namespace

void PowerCutRecorder::Created(const FileStep& step, int descriptor) {
    // O_TMPFILE is made of several bits, one of them shared with O_DIRECTORY, so the whole mask is
    // compared. Such a file gets an inode but no binding; a later link gives it its name.
    if ((step.flags & O_TMPFILE) == O_TMPFILE) {
        const fs::path folder = step.name.starts_with('/')
                                    ? fs::path(step.name)
                                    : fs::path(PathOfDescriptor(step.folder)) / step.name;
        if (InFolder(folder)) open_[descriptor] = {inodes_++, 0};
        return;
    }
    const std::string name = OwnName(step.folder, step.name);
    if (name.empty()) return;
    // A name already bound keeps its inode, and as no name changes, no operation is recorded.
    if (const auto bound = bound_.find(name); bound != bound_.end()) {
        open_[descriptor] = {bound->second, 0};
        return;
    }
    const int inode = inodes_++;
    open_[descriptor] = {inode, 0};
    Record(Bind({{name, inode}}, "create " + name));
}

void PowerCutRecorder::Done(const FileStep& step, long result) {
    // A failed step changed nothing on the disk, so nothing is recorded for it.
    if (result < 0) return;
    const auto open = open_.find(step.descriptor);
    const bool known = open != open_.end();
    switch (step.kind) {
        case FileStepKind::Create: Created(step, static_cast<int>(result)); break;
        case FileStepKind::Write: {
            if (!known) break;
            auto& [inode, offset] = open->second;
            Operation operation = OfFile(
                Operation::Kind::Write, inode,
                "write " + std::to_string(result) + " bytes at " + std::to_string(offset));
            // The result counts, not the size asked for: a write of 10 bytes that returns 6 is
            // recorded as 6, and the next one on this descriptor starts 6 further on.
            operation.offset = offset;
            operation.bytes = std::string(static_cast<const char*>(step.bytes),
                                          static_cast<std::size_t>(result));
            offset += static_cast<std::size_t>(result);
            Record(std::move(operation));
            break;
        }
        case FileStepKind::SyncFile:
            if (known)
                Record(OfFile(Operation::Kind::SyncFile, open->second.first, "fsync the file"));
            break;
        case FileStepKind::SyncFolder:
            if (InFolder(PathOfDescriptor(step.descriptor)))
                Record(OfFile(Operation::Kind::SyncFolder, -1, "fsync the folder"));
            break;
        case FileStepKind::Rename: {
            const std::string from = OwnName(step.folder, step.name);
            const std::string to = OwnName(step.toFolder, step.toName);
            const auto source = bound_.find(from);
            if (from.empty() || to.empty() || source == bound_.end()) break;
            // Both bindings sit in one operation, so no cut can show the new name without the old
            // one's removal.
            Record(Bind({{to, source->second}, {from, -1}}, "rename " + from + " to " + to));
            break;
        }
        case FileStepKind::Link: {
            const std::string to = OwnName(step.toFolder, step.toName);
            const int inode = InodeOfSource(step);
            if (!to.empty() && inode >= 0) Record(Bind({{to, inode}}, "link " + to));
            break;
        }
        case FileStepKind::Unlink: {
            const std::string name = OwnName(step.folder, step.name);
            if (!name.empty()) Record(Bind({{name, -1}}, "unlink " + name));
            break;
        }
        // Modes are no part of a FolderContent, so there is nothing to record.
        case FileStepKind::ChangeMode: break;
    }
}

std::vector<std::string> PowerCutRecorder::Steps() const {
    std::vector<std::string> steps;
    for (const Operation& operation : operations_) steps.push_back(operation.description);
    return steps;
}

std::vector<FolderContent> PowerCutRecorder::AfterCut(std::size_t steps) const {
    Replay replay;
    for (std::size_t i = 0; i < initialNames_.size(); ++i) {
        const std::string& bytes = before_.at(initialNames_[i]);
        replay.durable[initialNames_[i]] = static_cast<int>(i);
        replay.inodes.push_back({bytes, bytes, {}});
    }
    std::map<std::string, int> live = replay.durable;
    for (std::size_t step = 0; step < steps && step < operations_.size(); ++step) {
        const Operation& operation = operations_[step];
        switch (operation.kind) {
            case Operation::Kind::Bind:
                for (const auto& [name, inode] : operation.bindings) {
                    if (inode < 0) {
                        live.erase(name);
                    } else {
                        live[name] = inode;
                    }
                }
                // Points into operations_, which stays unchanged while this const method runs.
                replay.pendingBindings.push_back(&operation);
                break;
            case Operation::Kind::Write: {
                const auto at = static_cast<std::size_t>(operation.inode);
                // Files made since the start have no entry yet; they begin empty, with nothing
                // durable.
                if (replay.inodes.size() <= at) replay.inodes.resize(at + 1);
                Put(replay.inodes[at].current, operation.offset, operation.bytes);
                replay.inodes[at].pending.emplace_back(operation.offset, operation.bytes);
                break;
            }
            case Operation::Kind::SyncFile: {
                const auto at = static_cast<std::size_t>(operation.inode);
                if (replay.inodes.size() <= at) replay.inodes.resize(at + 1);
                // Secures the bytes alone. A file created, written and fsynced can still be
                // missing after a cut, since its name stays pending until the folder is flushed.
                replay.inodes[at].durable = replay.inodes[at].current;
                replay.inodes[at].pending.clear();
                break;
            }
            case Operation::Kind::SyncFolder:
                // Secures the names alone: a name made durable here may still lead to a file whose
                // writes are pending.
                replay.durable = live;
                replay.pendingBindings.clear();
                break;
        }
    }
    // A file created but never written or synced has a name and no entry, and PossibleContents
    // looks it up by number.
    if (replay.inodes.size() < static_cast<std::size_t>(inodes_)) replay.inodes.resize(inodes_);
    return PossibleContents(replay);
}

namespace {

std::string Describe(const FolderContent& content, const std::string& name) {
    const auto file = content.find(name);
    if (file == content.end()) return "missing";
    const std::string& bytes = file->second;
    const bool zeros = !bytes.empty() && bytes.find_first_not_of('\0') == std::string::npos;
    return std::to_string(bytes.size()) + (zeros ? " zero bytes" : " bytes");
}

}  // namespace

std::vector<std::string> PowerCutRecorder::Faults(
    Cuts cuts, const std::function<std::string(const FolderContent&)>& alsoRequired) const {
    std::vector<std::string> faults;
    const FolderContent after = ContentOf(folder_);
    const std::vector<FolderContent> end = AfterCut(operations_.size());
    // The folder's real content must be among the possible ends; otherwise the recorded steps do
    // not account for what happened, and the other findings mean little.
    if (end.empty() || std::find(end.begin(), end.end(), after) == end.end()) {
        faults.push_back("the model's end is not the folder's");
    }
    std::set<std::string> names;
    for (const auto& [name, bytes] : before_) names.insert(name);
    for (const auto& [name, bytes] : after) names.insert(name);
    constexpr std::size_t kFaultsTold = 8;
    // Cuts::Every starts before the first step; otherwise only the cut after the last step is
    // tried.
    const std::size_t first = cuts == Cuts::Every ? std::size_t{0} : operations_.size();
    for (std::size_t cut = first; cut <= operations_.size(); ++cut) {
        const bool last = cut == operations_.size();
        const std::string where = cut == 0 ? "before the first step"
                                           : "after step " + std::to_string(cut) + " (" +
                                                 operations_[cut - 1].description + ")";
        for (const FolderContent& content : AfterCut(cut)) {
            for (const std::string& name : names) {
                const auto file = content.find(name);
                const auto old = before_.find(name);
                const auto now = after.find(name);
                // A file missing on both sides counts as the same, so a name that did not exist
                // before may be absent after an early cut.
                const auto same = [&](const FolderContent& one, auto at) {
                    return file == content.end() ? at == one.end()
                                                 : at != one.end() && at->second == file->second;
                };
                const bool isNew = same(after, now);
                // Before the last step a file may be wholly old or wholly new; after it, only new
                // will do. A half-written file fails at either.
                if (isNew || (!last && same(before_, old))) continue;
                faults.push_back(where + ": " + name + " " + Describe(content, name) +
                                 (last ? ", not its new self of "
                                       : ", neither its old self of " + Describe(before_, name) +
                                             " nor its new one of ") +
                                 Describe(after, name));
            }
            if (alsoRequired) {
                if (const std::string complaint = alsoRequired(content); !complaint.empty())
                    faults.push_back(where + ": " + complaint);
            }
            // Tested once for each content, so the list can end a little longer than kFaultsTold.
            if (faults.size() >= kFaultsTold) return faults;
        }
    }
    return faults;
}

// The machine keeps a bare pointer, so the watcher has to outlive this object.
MachineWatchedBy::MachineWatchedBy(platform::FileStepWatcher& watcher) {
    platform::TheMachine().fileWatcher = &watcher;
}

// Clears the watcher instead of putting an earlier one back, so the lives of two such objects must
// not overlap.
MachineWatchedBy::~MachineWatchedBy() { platform::TheMachine().fileWatcher = nullptr; }

}  // namespace testing_support

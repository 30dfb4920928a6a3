// The launcher's first copies of the shipped files, taken in this process:
// cut by a power failure after every step, on file systems with and without
// unnamed files, links and renames that keep what is in the way; and how the
// launcher finds its own folder without /proc.
#include "first_copies.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "own_folder.hpp"
#include "support/power_cut.hpp"
#include "support/temporary_folder.hpp"

namespace {

namespace fs = std::filesystem;
using platform::FileStep;
using platform::FileStepKind;
using testing_support::Cuts;
using testing_support::EntriesOf;
using testing_support::FileContent;
using testing_support::PowerCutRecorder;
using testing_support::TemporaryFolder;
using testing_support::WriteFile;

const std::string kShipped = std::string(ZQ_DATA_DIR) + "/ZQCAL.DAT";

// What a file system lacks, answered as such file systems answer.
struct FileSystem {
    const char* what;
    int unnamedFiles;      // O_TMPFILE
    int procLinks;         // a link through /proc/self/fd
    int openFileLinks;     // a link of a descriptor (AT_EMPTY_PATH)
    int links;             // a link of a name
    int noReplaceRenames;  // RENAME_NOREPLACE
    int modes;             // fchmod
    Cuts cuts;
};

// clang-format off
const FileSystem kFileSystems[] = {
    {"usual",                0,          0,      0,      0,     0,      0,      Cuts::Every},
    {"without_proc",         0,          ENOENT, ENOENT, 0,     0,      0,      Cuts::Every},
    {"without_unnamed_files", EOPNOTSUPP, 0,     0,      0,     0,      0,      Cuts::Every},
    {"without_links",        EOPNOTSUPP, 0,      0,      EPERM, 0,      0,      Cuts::Every},
    // A FAT memory stick through fusefat. A copy made under its own name is
    // whole only at its end: a cut while it is written leaves part of it.
    {"fat",                  EOPNOTSUPP, 0,      0,      EPERM, EINVAL, ENOSYS, Cuts::Last},
};
// clang-format on

int Refusal(const FileSystem& system, const FileStep& step) {
    switch (step.kind) {
        case FileStepKind::Create:
            return (step.flags & O_TMPFILE) == O_TMPFILE ? system.unnamedFiles : 0;
        case FileStepKind::Link:
            if (step.name.starts_with("/proc/")) return system.procLinks;
            return step.name.empty() ? system.openFileLinks : system.links;
        case FileStepKind::Rename:
            return step.flags & RENAME_NOREPLACE ? system.noReplaceRenames : 0;
        case FileStepKind::ChangeMode: return system.modes;
        default: return 0;
    }
}

class FirstCopies : public ::testing::Test {
protected:
    CopyResult Copy(PowerCutRecorder& recorder) {
        const int folder = ::open(folder_.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const CopyResult result = CopyWhenMissing(&recorder, kShipped, folder, "ZQCAL.DAT");
        ::close(folder);
        return result;
    }

    TemporaryFolder folder_;
};

TEST_F(FirstCopies, ACopyIsWholeOrMissingAfterAnyCutAndWholeAtTheEnd) {
    for (const FileSystem& system : kFileSystems) {
        SCOPED_TRACE(system.what);
        fs::remove(folder_ / "ZQCAL.DAT");
        PowerCutRecorder recorder(folder_.Path());
        recorder.RefuseWith([&system](const FileStep& step) { return Refusal(system, step); });
        const CopyResult result = Copy(recorder);
        EXPECT_EQ(result.failure, CopyFailure::None) << std::strerror(result.error);
        EXPECT_EQ(FileContent(folder_ / "ZQCAL.DAT"), FileContent(kShipped));
        EXPECT_EQ(EntriesOf(folder_.Path()), std::vector<std::string>{"ZQCAL.DAT"});
        for (const std::string& fault : recorder.Faults(system.cuts)) ADD_FAILURE() << fault;
    }
}

// What is there already stays, whatever the way of copying; a copy that
// fails leaves nothing.
TEST_F(FirstCopies, NothingThereIsReplacedAndAFailedCopyLeavesNothing) {
    for (const FileSystem& system : kFileSystems) {
        SCOPED_TRACE(system.what);
        WriteFile(folder_ / "ZQCAL.DAT", "the user's own");
        PowerCutRecorder there(folder_.Path());
        there.RefuseWith([&system](const FileStep& step) { return Refusal(system, step); });
        EXPECT_EQ(Copy(there).failure, CopyFailure::None);
        EXPECT_EQ(FileContent(folder_ / "ZQCAL.DAT"), "the user's own");
        EXPECT_EQ(EntriesOf(folder_.Path()), std::vector<std::string>{"ZQCAL.DAT"});

        fs::remove(folder_ / "ZQCAL.DAT");
        PowerCutRecorder full(folder_.Path());
        full.RefuseWith([&system](const FileStep& step) {
            return step.kind == FileStepKind::Write ? ENOSPC : Refusal(system, step);
        });
        const CopyResult result = Copy(full);
        EXPECT_EQ(result.failure, CopyFailure::Writing);
        EXPECT_EQ(result.error, ENOSPC);
        EXPECT_TRUE(EntriesOf(folder_.Path()).empty());
    }
}

TEST_F(FirstCopies, AMissingShippedFileIsToldAsSuch) {
    PowerCutRecorder recorder(folder_.Path());
    const int folder = ::open(folder_.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const CopyResult result = CopyWhenMissing(&recorder, folder_.String() + "/nowhere/ZQCAL.DAT",
                                              folder, "ZQCAL.DAT");
    ::close(folder);
    EXPECT_EQ(result.failure, CopyFailure::ReadingShipped);
    EXPECT_EQ(result.error, ENOENT);
}

// Without /proc the command is found as the shell found it: through its
// path, or on PATH for a bare name.
TEST(OwnFolder, WithoutProcTheCommandIsFoundWhereItWasStarted) {
    TemporaryFolder tree;
    fs::create_directories(tree / "bin");
    fs::create_directories(tree / "other");
    WriteFile(tree / "bin/zqgraph", "#!/bin/sh\n");
    fs::permissions(tree / "bin/zqgraph", fs::perms::owner_all);
    WriteFile(tree / "other/zqgraph", "not a command");
    fs::create_symlink(tree / "bin/zqgraph", tree / "link");
    const std::string bin = fs::canonical(tree / "bin").string();
    const char* savedPath = std::getenv("PATH");
    const std::string previous = savedPath != nullptr ? savedPath : "";
    struct Case {
        const char* what;
        std::string argv0;
        std::string path;
        std::string folder;
    };
    const Case cases[] = {
        {"by_its_path", (tree / "bin/zqgraph").string(), "/usr/bin", bin},
        {"through_a_link", (tree / "link").string(), "/usr/bin", bin},
        {"bare_on_path", "zqgraph", (tree / "other").string() + ":" + (tree / "bin").string(), bin},
        {"bare_not_on_path", "zqgraph", "/nowhere", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::setenv("PATH", c.path.c_str(), 1);
        EXPECT_EQ(OwnFolder(c.argv0.c_str(), "/nowhere/exe"), c.folder);
    }
    ::setenv("PATH", previous.c_str(), 1);
    EXPECT_EQ(OwnFolder("zqgraph", "/proc/self/exe"),
              fs::canonical("/proc/self/exe").parent_path().string());
}

}  // namespace

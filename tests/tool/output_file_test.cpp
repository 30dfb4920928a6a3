// The replacing of zqtool's output files, both where the file system has
// unnamed files and where it has not: what is replaced, what is refused,
// and that nothing but the output ever shows in its folder.
#include "tool/output_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_steps.hpp"
#include "support/fat_folder.hpp"
#include "support/power_cut.hpp"
#include "support/step_refusal.hpp"
#include "support/temporary_folder.hpp"

namespace {

using testing_support::EntriesOf;
using testing_support::FileContent;
using testing_support::WriteFile;
using tool::Temporary;

// Root passes every permission bit, so these refusals only show for others.
#define SKIP_AS_ROOT() \
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores permission bits"

// What a replacing tells: "done", or why it failed.
std::string Told(const platform::Outcome<>& outcome) {
    return outcome ? "done" : outcome.Reason().why;
}

// Uses lstat, so a link would be judged itself and not its target. The mask drops the file type
// and keeps the permission, set-id and sticky bits.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

class OutputFile : public ::testing::TestWithParam<Temporary> {
protected:
    std::filesystem::path At(const std::string& name) const { return folder_ / name; }
    std::vector<std::string> Entries(const std::string& under = "") const {
        return EntriesOf(folder_ / under);
    }
    std::string Replace(const std::string& name, const std::string& bytes) const {
        return Told(tool::ReplaceOutputFile(At(name).string(), bytes, GetParam()));
    }
    void MakeFile(const std::string& name, const std::string& bytes, mode_t mode) const {
        WriteFile(At(name), bytes);
        ASSERT_EQ(::chmod(At(name).c_str(), mode), 0);
    }

private:
    testing_support::TemporaryFolder folder_;
};

// The generated names show in the test's full name, so a failure tells which kind of temporary was
// in use.
INSTANTIATE_TEST_SUITE_P(Temporaries, OutputFile,
                         ::testing::Values(Temporary::Unnamed, Temporary::Named),
                         [](const auto& info) {
                             return info.param == Temporary::Unnamed ? "Unnamed" : "Named";
                         });

TEST_P(OutputFile, ANewFileGetsTheUsualModeAndAReplacedOneKeepsItsOwn) {
    const mode_t mask = ::umask(027);
    EXPECT_EQ(Replace("new.png", "new picture"), "done");
    ::umask(mask);
    EXPECT_EQ(FileContent(At("new.png")), "new picture");
    EXPECT_EQ(ModeOf(At("new.png")), 0640u);
    for (const mode_t mode : {0600u, 0644u, 0751u, 0666u}) {
        SCOPED_TRACE(mode);
        MakeFile("old.png", "the picture of last week", mode);
        EXPECT_EQ(Replace("old.png", "this week's"), "done");
        EXPECT_EQ(FileContent(At("old.png")), "this week's");
        EXPECT_EQ(ModeOf(At("old.png")), mode);
    }
    EXPECT_EQ(Entries(), (std::vector<std::string>{"new.png", "old.png"}));
}

// The temporary's name is no obstacle: an output of the longest name the
// folder takes is written and replaced like any other.
TEST_P(OutputFile, AnyNameTheFolderTakesIsWrittenAndReplaced) {
    for (const std::size_t length : {5u, 247u, 248u, 251u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'p') + ".png";
        EXPECT_EQ(Replace(name, "first"), "done");
        EXPECT_EQ(Replace(name, "second"), "done");
        EXPECT_EQ(FileContent(At(name)), "second");
        EXPECT_EQ(Entries(), std::vector<std::string>{name});
        std::filesystem::remove(At(name));
    }
    const std::string tooLong = std::string(252, 'p') + ".png";
    EXPECT_EQ(Replace(tooLong, "bytes"), std::strerror(ENAMETOOLONG));
    EXPECT_TRUE(Entries().empty());
}

// A link the user made stays, and the file it leads to gets the picture.
TEST_P(OutputFile, ALinkIsWrittenThroughAndStays) {
    std::filesystem::create_directory(At("figures"));
    MakeFile("figures/plot.png", "old", 0600);
    std::filesystem::create_symlink("figures/plot.png", At("link.png"));
    std::filesystem::create_symlink("link.png", At("chain.png"));
    std::filesystem::create_symlink("figures/later.png", At("ahead.png"));
    std::filesystem::create_symlink("loop.png", At("loop.png"));
    EXPECT_EQ(Replace("chain.png", "through two links"), "done");
    EXPECT_EQ(FileContent(At("figures/plot.png")), "through two links");
    EXPECT_EQ(ModeOf(At("figures/plot.png")), 0600u);
    EXPECT_EQ(Replace("ahead.png", "a link to nothing yet"), "done");
    EXPECT_EQ(FileContent(At("figures/later.png")), "a link to nothing yet");
    EXPECT_EQ(Replace("loop.png", "never"), std::strerror(ELOOP));
    EXPECT_EQ(std::filesystem::read_symlink(At("chain.png")), "link.png");
    EXPECT_EQ(std::filesystem::read_symlink(At("link.png")), "figures/plot.png");
    EXPECT_EQ(std::filesystem::read_symlink(At("ahead.png")), "figures/later.png");
    EXPECT_EQ(std::filesystem::read_symlink(At("loop.png")), "loop.png");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"ahead.png", "chain.png", "figures", "link.png",
                                                   "loop.png"}));
    EXPECT_EQ(Entries("figures"), (std::vector<std::string>{"later.png", "plot.png"}));
}

// Only a file is replaced; a FIFO is not even opened, so nothing waits.
TEST_P(OutputFile, WhatIsNotAFileIsRefusedAndKept) {
    std::filesystem::create_directory(At("folder.png"));
    ASSERT_EQ(::mkfifo(At("pipe.png").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/null", At("null.png"));
    std::filesystem::create_symlink("folder.png", At("folder-link.png"));
    const struct {
        std::string name, says;
    } cases[] = {
        {"folder.png", "it is a folder"},
        {"folder-link.png", "it is a folder"},
        {"pipe.png", "it is not a regular file"},
        {"null.png", "it is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Told(tool::CheckReplaceable(At(c.name).string())), c.says);
        EXPECT_EQ(Replace(c.name, "bytes"), c.says);
    }
    EXPECT_TRUE(std::filesystem::is_directory(At("folder.png")));
    EXPECT_TRUE(std::filesystem::is_empty(At("folder.png")));
    EXPECT_TRUE(std::filesystem::is_fifo(At("pipe.png")));
    EXPECT_EQ(std::filesystem::read_symlink(At("null.png")), "/dev/null");
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"folder-link.png", "folder.png", "null.png", "pipe.png"}));
}

// As the program keeps its own write-protected files: refused, not
// replaced by a rename that the folder alone would allow.
TEST_P(OutputFile, AWriteProtectedFileOrFolderIsRefusedAndKept) {
    SKIP_AS_ROOT();
    MakeFile("kept.png", "protected", 0444);
    std::filesystem::create_symlink("kept.png", At("link.png"));
    for (const std::string name : {"kept.png", "link.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Told(tool::CheckReplaceable(At(name).string())), "it is write-protected");
        EXPECT_EQ(Replace(name, "bytes"), "it is write-protected");
    }
    EXPECT_EQ(FileContent(At("kept.png")), "protected");
    EXPECT_EQ(ModeOf(At("kept.png")), 0444u);
    std::filesystem::create_directory(At("locked"));
    MakeFile("locked/old.png", "old", 0644);
    ASSERT_EQ(::chmod(At("locked").c_str(), 0555), 0);
    EXPECT_EQ(Replace("locked/old.png", "bytes"), std::strerror(EACCES));
    EXPECT_EQ(Replace("locked/new.png", "bytes"), std::strerror(EACCES));
    ASSERT_EQ(::chmod(At("locked").c_str(), 0755), 0);
    EXPECT_EQ(FileContent(At("locked/old.png")), "old");
    EXPECT_EQ(Entries("locked"), std::vector<std::string>{"old.png"});
    EXPECT_EQ(Entries(), (std::vector<std::string>{"kept.png", "link.png", "locked"}));
}

// Storage that fills up half-way (a file-size limit, like a full disk):
// the old file as it was and nothing beside it.
TEST_P(OutputFile, AWriteThatFailsLeavesTheOldFileAndNothingBeside) {
    MakeFile("old.png", "the picture of last week", 0644);
    for (const std::string name : {"old.png", "new.png"}) {
        SCOPED_TRACE(name);
        // The size limit is set in a child process, since it would otherwise hold for every file
        // the test program writes from then on.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            // Going past the limit normally ends the process with SIGXFSZ. With that signal
            // ignored, the write fails with EFBIG, which can be reported like any other error.
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // 65536 bytes are sixteen times the limit, so the write fails part of the way through.
            // The child then leaves by _exit, which runs no destructors, so the folder is still
            // there for the parent to look at.
            const std::string failure = Replace(name, std::string(1 << 16, 'x'));
            ::_exit(failure == std::strerror(EFBIG) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The exit code means something only if the child ended normally, so that is asked first.
        // Code 0 says the replacement failed with the expected reason.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(FileContent(At("old.png")), "the picture of last week");
        // The same list is right for both names: a failed new.png must not appear at all, not even
        // cut short.
        EXPECT_EQ(Entries(), std::vector<std::string>{"old.png"});
    }
}

// A flush or a rename the file system refuses: the old file as it was,
// nothing beside it, and the system's reason told.
TEST_P(OutputFile, ARefusedFlushOrRenameLeavesTheOldFileAndSaysWhy) {
    using platform::FileStepKind;
    const struct {
        FileStepKind kind;
        int error;
        std::string says;
    } cases[] = {
        {FileStepKind::SyncFile, EIO, "Input/output error"},
        {FileStepKind::Rename, EXDEV, "Invalid cross-device link"},
    };
    MakeFile("old.png", "the picture of last week", 0644);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        testing_support::StepRefusal refusal(c.kind, c.error);
        {
            const testing_support::MachineWatchedBy watched(refusal);
            EXPECT_EQ(Replace("old.png", "this week's picture"), c.says);
        }
        EXPECT_EQ(FileContent(At("old.png")), "the picture of last week");
        EXPECT_EQ(Entries(), std::vector<std::string>{"old.png"});
    }
}

// A power cut after any step leaves the old output or the new one whole, and
// once the output is replaced, the new one; also where the file system has
// no unnamed files, links or modes (a FAT memory stick).
TEST_P(OutputFile, APowerCutLeavesTheOldOutputOrTheNewOneWhole) {
    using platform::FileStep;
    using platform::FileStepKind;
    const auto asOnFat = [](const FileStep& step) {
        if (step.kind == FileStepKind::Create && (step.flags & O_TMPFILE) == O_TMPFILE)
            return EOPNOTSUPP;
        if (step.kind == FileStepKind::Link) return EPERM;
        return step.kind == FileStepKind::ChangeMode ? ENOSYS : 0;
    };
    for (const bool fat : {false, true}) {
        for (const bool old : {false, true}) {
            SCOPED_TRACE(std::string(fat ? "fat, " : "") + (old ? "replaced" : "new"));
            std::filesystem::remove(At("plot.png"));
            if (old) MakeFile("plot.png", "the picture of last week", 0644);
            testing_support::PowerCutRecorder recorder(At("."));
            if (fat) recorder.RefuseWith(asOnFat);
            {
                testing_support::MachineWatchedBy watched(recorder);
                EXPECT_EQ(Replace("plot.png", "this week's picture"), "done");
            }
            EXPECT_EQ(FileContent(At("plot.png")), "this week's picture");
            EXPECT_EQ(Entries(), std::vector<std::string>{"plot.png"});
            for (const std::string& fault : recorder.Faults()) ADD_FAILURE() << fault;
        }
    }
}

// On a FAT memory stick every name it takes is written, though a hidden name
// too long for it is refused as not permitted, not as too long.
TEST_P(OutputFile, OnAFatStickAnyNameItTakesIsWritten) {
    const testing_support::FatFolder stick;
    if (!stick.WhyNot().empty()) GTEST_SKIP() << stick.WhyNot();
    for (const std::size_t length : {5u, 247u, 248u, 251u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = (stick.Path() / (std::string(length - 4, 'p') + ".png")).string();
        EXPECT_EQ(Told(tool::ReplaceOutputFile(name, "first", GetParam())), "done");
        EXPECT_EQ(Told(tool::ReplaceOutputFile(name, "second", GetParam())), "done");
        EXPECT_EQ(FileContent(name), "second");
        EXPECT_EQ(EntriesOf(stick.Path()).size(), 1u);
        std::filesystem::remove(name);
    }
}

// Root replacing another user's picture gives it back to that user, so
// that they can still write it in place.
class OutputFileAsRoot : public OutputFile {};

// Parameters belong to one fixture class, so the derived fixture needs its own instantiation to
// run.
INSTANTIATE_TEST_SUITE_P(Temporaries, OutputFileAsRoot,
                         ::testing::Values(Temporary::Unnamed, Temporary::Named),
                         [](const auto& info) {
                             return info.param == Temporary::Unnamed ? "Unnamed" : "Named";
                         });

TEST_P(OutputFileAsRoot, AReplacedFileKeepsItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root gives a file away";
    MakeFile("theirs.png", "old", 0640);
    ASSERT_EQ(::chown(At("theirs.png").c_str(), 65534, 65534), 0);
    EXPECT_EQ(Replace("theirs.png", "new"), "done");
    struct stat info {};
    ASSERT_EQ(::stat(At("theirs.png").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(FileContent(At("theirs.png")), "new");
}

}  // namespace

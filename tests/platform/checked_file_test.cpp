// Every file step is checked and ends the program with the run-time error
// report and its code.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_size_limit.hpp"
#include "platform/checked_file.hpp"
#include "platform/directory_search.hpp"
#include "platform/halt.hpp"
#include "support/machine_fixture.hpp"
#include "support/power_cut.hpp"
#include "support/random_bytes.hpp"
#include "support/step_refusal.hpp"

namespace {

// Gives a test an empty folder of its own as the current directory, so that the tests can use bare
// file names. The helpers make files, read them back, and wrap a file step in a callable whose
// outcome ExitCodeOf turns into a number. A test that narrows the folder's permissions must widen
// them again before it ends, or TearDown cannot empty the folder.
class CheckedFiles : public testing_support::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        previous_ = std::filesystem::current_path();
        // The process number keeps apart test programs that run at the same time.
        folder_ = std::filesystem::temp_directory_path() /
                  ("zqgraph-files-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        // The folder must stop being the current directory before it is removed, and later tests
        // need a current directory that still exists.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }
    void MakeFile(const char* name, std::size_t size) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // on disk when this returns.
        std::ofstream(name, std::ios::binary) << std::string(size, 'x');
    }
    // Writes exactly these bytes, where the overload above only cares about the size. A file
    // already there under the name is emptied first.
    void MakeFile(const char* name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // A file that cannot be opened gives an empty vector, so a comparison with the expected bytes
    // fails instead of throwing.
    static std::vector<std::uint8_t> BytesOf(const char* name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Every name in the folder, so that a left-over temporary file shows.
    static std::vector<std::string> FolderNames() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator promises no order. Sorting by byte value lets tests compare with a
        // fixed list: names starting with a dot come before capitals, and capitals before small
        // letters.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Steps for ExitCodeOf: saving nine bytes under the name, reading a
    // 16-byte record, erasing, creating.
    static auto SaveNineBytes(const char* name) {
        // Only the pointer is captured, and the step runs later inside ExitCodeOf, so the name
        // must outlive the step. The string literals the tests pass do. The saved record is nine
        // zero bytes, which cannot be mistaken for the random contents of an old file.
        return [name] { platform::WriteOnlyRecord(name, std::vector<std::uint8_t>(9)); };
    }
    // The record is a fixed 16 bytes, so the file's size decides the outcome: 16 bytes succeed,
    // while 10 bytes open normally and then fail at the read with code 100.
    static auto ReadRecordOf16(const char* name) {
        return [name] {
            std::array<std::uint8_t, 16> record{};
            platform::FileVariable file;
            platform::BindFile(file, name);
            platform::OpenForReading(file);
            platform::ReadRecord(file, record);
            platform::CloseFile(file);
        };
    }
    static auto Erase(const char* name) {
        return [name] {
            platform::FileVariable file;
            platform::BindFile(file, name);
            platform::EraseFile(file);
        };
    }

    // The exit code a file step ends the program with, 0 when it succeeds.
    template <typename Step>
    int ExitCodeOf(Step step) {
        // Only a Halt is turned into a code. Another exception leaves this function and fails the
        // test, so it cannot pass for a file error.
        try {
            step();
        } catch (const platform::Halt& halt) {
            return halt.exitCode;
        }
        return 0;
    }

private:
    std::filesystem::path previous_, folder_;
};

// Runs the steps against a missing file, a short one, a folder and a file of the right size. The
// order matters: EXACT.DAT is read before it is erased, and NEW.DAT must not exist until the save
// creates it.
TEST_F(CheckedFiles, FailuresEndWithTheirCodes) {
    MakeFile("SHORT.DAT", 10);
    MakeFile("EXACT.DAT", 16);
    std::filesystem::create_directory("FOLDER.ZQN");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ExitCodeOf(ReadRecordOf16("EXACT.DAT")), 0);
    EXPECT_EQ(ExitCodeOf(ReadRecordOf16("MISSING.DAT")), 2);
    EXPECT_EQ(ExitCodeOf(ReadRecordOf16("SHORT.DAT")), 100);
    EXPECT_EQ(ExitCodeOf(ReadRecordOf16("FOLDER.ZQN")), 5);
    // A name that leads out of the folder gives 3, not the 2 of a missing file.
    EXPECT_EQ(ExitCodeOf(ReadRecordOf16("../EXACT.DAT")), 3);
    EXPECT_EQ(ExitCodeOf(Erase("MISSING.DAT")), 2);
    EXPECT_EQ(ExitCodeOf(Erase("FOLDER.ZQN")), 5);
    EXPECT_EQ(ExitCodeOf(Erase("EXACT.DAT")), 0);
    EXPECT_FALSE(std::filesystem::exists("EXACT.DAT"));
    EXPECT_EQ(ExitCodeOf(SaveNineBytes("FOLDER.ZQN")), 5);
    EXPECT_EQ(ExitCodeOf(SaveNineBytes("NEW.DAT")), 0);
    EXPECT_TRUE(std::filesystem::exists("NEW.DAT"));
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // The report names the step that failed as well as the file: a missing file fails at open, a
    // short one only at read.
    EXPECT_NE(errors.find("Runtime error 2 at open MISSING.DAT."), std::string::npos) << errors;
    EXPECT_NE(errors.find("Runtime error 100 at read SHORT.DAT."), std::string::npos) << errors;
}

TEST_F(CheckedFiles, TheReportIsWrittenOnTheConsoleToo) {
    ::testing::internal::CaptureStderr();
    // RunError itself throws the Halt after reporting. Standard error is captured here only to
    // keep the report out of the test's output; the check below looks at the screen row.
    EXPECT_THROW(platform::RunError(101, "write X.ZQN"), platform::Halt);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Row(1), testing_support::Padded("Runtime error 101 at write X.ZQN."));
}

TEST_F(CheckedFiles, TextLinesAreCutAndEndOfTextIsSeenAfterTheLastLine) {
    // The end mark is a literal of its own because a hex escape takes in all the hex digits that
    // follow: joined to the next literal, it would swallow the "af" of "after".
    std::ofstream("DOC.TXT", std::ios::binary) << "first\r\n"
                                               << std::string(100, 'y') << "\r\n"
                                               << "\x1A"
                                               << "after the end mark";
    platform::FileVariable file;
    platform::BindFile(file, "DOC.TXT");
    platform::OpenTextForReading(file);
    EXPECT_EQ(platform::ReadTextLine(file, 80), "first");
    EXPECT_FALSE(platform::AtEndOfText(file));
    // The line has 100 characters and the limit is 80. The other 20 are dropped and do not come
    // back as a further line, which is why the end of text is seen straight afterwards, at the end
    // mark and not at the end of the file.
    EXPECT_EQ(platform::ReadTextLine(file, 80), std::string(80, 'y'));
    EXPECT_TRUE(platform::AtEndOfText(file));
    platform::CloseFile(file);
}

// Root passes every permission bit, so these refusals only show for others.
#define SKIP_AS_ROOT() \
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores permission bits"

TEST_F(CheckedFiles, ASaveReplacesTheWholeFileAndKeepsItsPermissions) {
    // The old file is longer than the new record, 3000 bytes against 2085, so a save that merely
    // overwrote its start would leave a tail and fail the comparison.
    MakeFile("OLD.ZQN", testing_support::RandomBytes(3000, 1));
    // With the usual umask a new file would not get 0600, so finding it again after the save shows
    // that the old file's permissions were carried over.
    std::filesystem::permissions("OLD.ZQN", std::filesystem::perms(0600));
    const auto record = testing_support::RandomBytes(2085, 2);
    EXPECT_EQ(ExitCodeOf([&] { platform::WriteOnlyRecord("OLD.ZQN", record); }), 0);
    EXPECT_EQ(BytesOf("OLD.ZQN"), record);
    EXPECT_EQ(std::filesystem::status("OLD.ZQN").permissions(), std::filesystem::perms(0600));
    EXPECT_EQ(ExitCodeOf([&] { platform::WriteOnlyRecord("NEW.ZQN", record); }), 0);
    EXPECT_EQ(BytesOf("NEW.ZQN"), record);
    // Exactly the two saved files remain, so neither save left its temporary behind.
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"NEW.ZQN", "OLD.ZQN"}));
}

TEST_F(CheckedFiles, ASaveCutShortLeavesTheOldFileWholeAndNoTemporaryFile) {
    const auto old = testing_support::RandomBytes(2085, 3);
    MakeFile("KEEP.ZQN", old);
    const auto record = testing_support::RandomBytes(2085, 4);
    ::testing::internal::CaptureStderr();
    int replacing = 0, creating = 0;
    {
        // The limit of 1000 bytes stops the 2085-byte record part of the way through. The block
        // confines the limit to the two saves, one over an existing file and one under a new name.
        const testing_support::FileSizeLimit limit(1000);
        replacing = ExitCodeOf([&] { platform::WriteOnlyRecord("KEEP.ZQN", record); });
        creating = ExitCodeOf([&] { platform::WriteOnlyRecord("FRESH.ZQN", record); });
    }
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(replacing, 101);
    EXPECT_EQ(creating, 101);
    EXPECT_NE(errors.find("Runtime error 101 at write KEEP.ZQN."), std::string::npos) << errors;
    EXPECT_EQ(BytesOf("KEEP.ZQN"), old);
    // FRESH.ZQN is absent too: a failed first save leaves no partial file under its final name.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"KEEP.ZQN"});
}

// A step the file system refuses half-way through a save: the save ends
// with the step's error, the old file whole, no temporary left.
TEST_F(CheckedFiles, ARefusedFlushOrRenameEndsTheSaveAndLeavesTheOldFile) {
    using platform::FileStepKind;
    // Pairs the refused step and its system error with the exit code expected. A full disk at the
    // rename gives 101, the same code as a write cut short, while the other two errors keep codes
    // of their own.
    const struct {
        FileStepKind kind;
        int error;
        int code;
    } cases[] = {
        {FileStepKind::SyncFile, EIO, 5},
        {FileStepKind::Rename, EXDEV, 18},
        {FileStepKind::Rename, ENOSPC, 101},
    };
    const auto old = testing_support::RandomBytes(2085, 7);
    MakeFile("KEEP.ZQN", old);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        testing_support::StepRefusal refusal(c.kind, c.error);
        ::testing::internal::CaptureStderr();
        int code = 0;
        {
            // The refusal is in force only inside this block, so the checks that follow work on an
            // undisturbed file system.
            const testing_support::MachineWatchedBy watched(refusal);
            code = ExitCodeOf(SaveNineBytes("KEEP.ZQN"));
        }
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code);
        // Compares the whole output, so a second report would fail the test. A refused flush or
        // rename is reported as a failed write, under the name the caller gave and not that of the
        // temporary.
        EXPECT_EQ(errors, "Runtime error " + std::to_string(c.code) + " at write KEEP.ZQN.\n");
        EXPECT_EQ(BytesOf("KEEP.ZQN"), old);
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"KEEP.ZQN"});
    }
}

TEST_F(CheckedFiles, ASaveOverAFolderIsRefusedAndTheFolderStays) {
    std::filesystem::create_directory("FOLDER.ZQN");
    // The file inside shows that the folder was neither emptied nor replaced by a new one of the
    // same name.
    MakeFile("FOLDER.ZQN/INSIDE", 5);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ExitCodeOf(SaveNineBytes("FOLDER.ZQN")), 5);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::filesystem::is_directory("FOLDER.ZQN"));
    EXPECT_EQ(BytesOf("FOLDER.ZQN/INSIDE").size(), 5u);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"FOLDER.ZQN"});
}

TEST_F(CheckedFiles, WriteProtectedFilesAreNeitherReplacedNorErased) {
    // The skip returns from the function it stands in, so it belongs in the test body and not in a
    // helper.
    SKIP_AS_ROOT();
    const auto old = testing_support::RandomBytes(2085, 5);
    MakeFile("LOCKED.ZQN", old);
    // The folder stays writable, and to rename over a file or to remove it the system asks for
    // write permission on the folder, not on the file. The refusals below must therefore come from
    // looking at the file's own permissions.
    std::filesystem::permissions("LOCKED.ZQN", std::filesystem::perms(0444));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ExitCodeOf(SaveNineBytes("LOCKED.ZQN")), 5);
    EXPECT_EQ(ExitCodeOf(Erase("LOCKED.ZQN")), 5);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // The save is refused at create, before any of the record is written.
    EXPECT_NE(errors.find("Runtime error 5 at create LOCKED.ZQN."), std::string::npos) << errors;
    EXPECT_EQ(BytesOf("LOCKED.ZQN"), old);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"LOCKED.ZQN"});
}

TEST_F(CheckedFiles, ASaveIntoAWriteProtectedFolderLeavesTheOldFile) {
    SKIP_AS_ROOT();
    const auto old = testing_support::RandomBytes(2085, 6);
    MakeFile("OLD.ZQN", old);
    // With 0555 the folder can still be entered and listed, but no name in it can be added,
    // replaced or removed, so a save has nowhere to put a temporary.
    std::filesystem::permissions(".", std::filesystem::perms(0555));
    ::testing::internal::CaptureStderr();
    const int replacing = ExitCodeOf(SaveNineBytes("OLD.ZQN"));
    const int creating = ExitCodeOf(SaveNineBytes("NEW.ZQN"));
    ::testing::internal::GetCapturedStderr();
    // Restored before the checks, because TearDown could not delete the files from a
    // write-protected folder.
    std::filesystem::permissions(".", std::filesystem::perms(0755));
    EXPECT_EQ(replacing, 5);
    EXPECT_EQ(creating, 5);
    EXPECT_EQ(BytesOf("OLD.ZQN"), old);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"OLD.ZQN"});
}

// What is not a regular file is refused like a folder, and at once: opening
// a FIFO waits for a writer, and reading /dev/zero never ends.
TEST_F(CheckedFiles, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo("PIPE.ZQN", 0644), 0);
    std::filesystem::create_symlink("/dev/zero", "ZERO.TXT");
    std::filesystem::create_symlink("/dev/null", "NULL.DAT");
    MakeFile("REAL.DAT", 16);
    // The counterpart to the device links: a link as such is accepted, and what it leads to
    // decides.
    std::filesystem::create_symlink("REAL.DAT", "LINK.DAT");
    // Like ReadRecordOf16, but through the text calls, which open the file by another function.
    // Without a refusal at the open, the loop would never reach an end of text in /dev/zero.
    auto readText = [](const char* name) {
        return [name] {
            platform::FileVariable file;
            platform::BindFile(file, name);
            platform::OpenTextForReading(file);
            while (!platform::AtEndOfText(file)) platform::ReadTextLine(file, 80);
            platform::CloseFile(file);
        };
    };
    const struct {
        const char* what;
        // The steps are lambdas of different types, so the table needs a common callable type to
        // hold them.
        std::function<void()> step;
        int exitCode;
    } cases[] = {
        {"read a FIFO", ReadRecordOf16("PIPE.ZQN"), 5},
        {"read a link to /dev/zero", ReadRecordOf16("ZERO.TXT"), 5},
        {"read a link to /dev/null", ReadRecordOf16("NULL.DAT"), 5},
        {"read a link to a file", ReadRecordOf16("LINK.DAT"), 0},
        {"read text from /dev/zero", readText("ZERO.TXT"), 5},
        {"read text from a FIFO", readText("PIPE.ZQN"), 5},
        {"save over a FIFO", SaveNineBytes("PIPE.ZQN"), 5},
        {"save over /dev/null", SaveNineBytes("NULL.DAT"), 5},
        {"erase a FIFO", Erase("PIPE.ZQN"), 5},
    };
    ::testing::internal::CaptureStderr();
    // If one of these opens were to wait, the test would hang here instead of reporting a wrong
    // code.
    for (const auto& c : cases) EXPECT_EQ(ExitCodeOf(c.step), c.exitCode) << c.what;
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Runtime error 5 at open PIPE.ZQN."), std::string::npos) << errors;
    EXPECT_NE(errors.find("Runtime error 5 at create NULL.DAT."), std::string::npos) << errors;
    // Everything is where it was, and no temporary file is left.
    struct stat info {};
    // lstat looks at the name itself and does not open it, so the check cannot block on the FIFO.
    ASSERT_EQ(::lstat("PIPE.ZQN", &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    // The save must not have put a regular file in place of the link either.
    EXPECT_EQ(std::filesystem::read_symlink("NULL.DAT"), "/dev/null");
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"LINK.DAT", "NULL.DAT", "PIPE.ZQN",
                                                       "REAL.DAT", "ZERO.TXT"}));
}

// The number of a process that has ended.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    // _exit leaves without running exit handlers or flushing output buffers copied from the
    // parent, which would otherwise print the test's pending output twice.
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The wait has reaped the child, so its number belongs to no process until the system hands it
    // out again.
    return child;
}

// The files these tests let the clean-up take for its own.
bool IsTestFileName(std::string_view name) {
    // The comparison is exact and minds capitals, so default.zqn and MY_2.ZQN are not among these
    // names.
    return name == "DEFAULT.ZQN" || name == "ZQCAL.DAT" || name == "MY_1.ZQN";
}

// Whether another open of the file could take its lock now.
bool LockIsFree(const std::string& name) {
    // The lock of flock belongs to one opening of a file, not to the process. A fresh open
    // therefore conflicts with a lock that this same process holds through another descriptor.
    const int descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    // LOCK_NB makes a held lock an immediate failure instead of a wait. If the lock is taken, the
    // close below gives it back, so asking changes nothing.
    const bool free = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    ::close(descriptor);
    return free;
}

// A temporary is named with a dot, the target's name, a process number, a dash, an attempt number
// and .tmp. The names at the edges fix the ranges: process numbers from 1 to 4194304 and attempts
// up to 100, both without leading zeros.
TEST_F(CheckedFiles, TheCleanUpRemovesOnlyUnlockedTemporariesOfItsOwnFiles) {
    const std::string ended = std::to_string(EndedProcess());
    // This process is alive, yet its unlocked temporary counts as stale: the lock decides, not
    // whether the process runs.
    const std::string running = std::to_string(::getpid());
    // No save holds these, whether or not a process of that number runs.
    const std::vector<std::string> stale = {
        ".DEFAULT.ZQN." + ended + "-0.tmp",
        ".DEFAULT.ZQN." + running + "-0.tmp",
        ".DEFAULT.ZQN.1-0.tmp",
        ".ZQCAL.DAT." + ended + "-17.tmp",
        ".MY_1.ZQN.4194304-100.tmp",  // the largest process number and attempt
    };
    // clang-format off
    const std::vector<std::string> kept = {
        ".thesis.odt.4000000-1.tmp",           // not a file of the program
        ".thesis.odt." + ended + "-1.tmp",
        ".default.zqn." + ended + "-0.tmp",    // the program saves in capitals
        ".MY_2.ZQN." + ended + "-0.tmp",
        ".DEFAULT.ZQN.4194305-0.tmp",          // no process has that number
        ".DEFAULT.ZQN." + ended + "-101.tmp",  // no save tries that often
        ".DEFAULT.ZQN.0-0.tmp",
        "DEFAULT.ZQN." + ended + "-0.tmp",     // not hidden
        ".DEFAULT.ZQN." + ended + "-0.tmp~",
        ".DEFAULT.ZQN." + ended + ".tmp",
        ".DEFAULT.ZQN." + ended + "-x.tmp",
        ".DEFAULT.ZQN.0" + ended + "-0.tmp",
        ".DEFAULT.ZQN.+" + ended + "-0.tmp",
        ".DEFAULT.ZQN." + ended + "--1.tmp",
        ".DEFAULT.ZQN." + ended + "-00.tmp",
        ".." + ended + "-0.tmp",               // no file name
        "." + ended + "-0.tmp",
        ".hidden",
        "DEFAULT.ZQN",
    };
    // clang-format on
    for (const auto& name : stale) MakeFile(name.c_str(), 3);
    // Nobody holds a lock on these either, so only their names can save them.
    for (const auto& name : kept) MakeFile(name.c_str(), 3);
    // Only files of this folder: not a folder of that name, nor what is in
    // another folder, nor a link.
    const std::string folder = ".MY_1.ZQN." + ended + "-1.tmp";
    // The folder, the link and the file in SUB all have names that would match, so what they are
    // or where they lie has to protect them.
    std::filesystem::create_directory(folder);
    std::filesystem::create_directory("SUB");
    const std::string inner = "SUB/.MY_1.ZQN." + ended + "-0.tmp";
    MakeFile(inner.c_str(), 3);
    const std::string link = ".ZQCAL.DAT." + ended + "-0.tmp";
    std::filesystem::create_symlink(inner, link);

    platform::RemoveStaleReplacements(IsTestFileName);

    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {folder, "SUB", link});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderNames(), expected);
    // Checked separately because FolderNames does not look into subfolders.
    EXPECT_TRUE(std::filesystem::exists(inner));
}

TEST_F(CheckedFiles, ASaveHoldsItsTemporaryLockedAndTheCleanUpLeavesIt) {
    MakeFile("DEFAULT.ZQN", testing_support::RandomBytes(2085, 20));
    const auto record = testing_support::RandomBytes(2085, 21);
    // Splitting the save in two lets the clean-up run in between, when the record is complete in
    // its temporary but DEFAULT.ZQN still has its old contents.
    platform::Replacement save = platform::BeginReplacement("DEFAULT.ZQN", record);
    EXPECT_FALSE(LockIsFree(save.temporaryName));
    // Another open of the same temporary holds the lock of a save as well.
    const std::string other = ".ZQCAL.DAT." + std::to_string(EndedProcess()) + "-0.tmp";
    MakeFile(other.c_str(), 3);
    // The name carries the number of an ended process, so nothing but this lock marks the file as
    // in use.
    const int holder = ::open(other.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    platform::RemoveStaleReplacements(IsTestFileName);

    std::vector<std::string> held = {other, save.temporaryName, "DEFAULT.ZQN"};
    std::sort(held.begin(), held.end());
    EXPECT_EQ(FolderNames(), held);
    EXPECT_EQ(BytesOf(save.temporaryName.c_str()), record);
    // The finish still finds its temporary and puts it in place of the old file, after which the
    // temporary name is gone.
    EXPECT_EQ(ExitCodeOf([&] { platform::FinishReplacement(save); }), 0);
    EXPECT_EQ(BytesOf("DEFAULT.ZQN"), record);
    // Once released, the other one is stale.
    ::close(holder);
    platform::RemoveStaleReplacements(IsTestFileName);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"DEFAULT.ZQN"});
}

// A clean-up that ran at any moment of a save, in another process: every
// save ends whole, none loses its temporary half-way.
TEST_F(CheckedFiles, SavesAndCleanUpsAtOnceLoseNothing) {
    constexpr int kRounds = 400;
    // The pipe carries one byte from the child to say that it is running, so the saves do not all
    // finish before the first clean-up starts.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t cleaner = ::fork();
    if (cleaner == 0) {
        ::close(ready[0]);
        (void)!::write(ready[1], "r", 1);
        // The child never leaves this loop and so never runs the rest of the test. The parent ends
        // it with a kill.
        for (;;) platform::RemoveStaleReplacements(IsTestFileName);
    }
    ::close(ready[1]);
    char started = 0;
    // The parent has closed its own writing end, so if the child died early this read would return
    // 0 instead of waiting for ever.
    ASSERT_EQ(::read(ready[0], &started, 1), 1);
    ::close(ready[0]);
    ::testing::internal::CaptureStderr();
    int failures = 0;
    std::vector<std::uint8_t> last;
    for (int round = 0; round < kRounds; ++round) {
        // The round number is the seed, so the contents change from save to save and the final
        // check can tell the last record from an earlier one.
        last = testing_support::RandomBytes(2085, static_cast<unsigned>(round));
        if (ExitCodeOf([&] { platform::WriteOnlyRecord("DEFAULT.ZQN", last); }) != 0) ++failures;
    }
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ::kill(cleaner, SIGKILL);
    ::waitpid(cleaner, nullptr, 0);
    EXPECT_EQ(failures, 0) << errors;
    EXPECT_EQ(BytesOf("DEFAULT.ZQN"), last);
}

TEST_F(CheckedFiles, AFolderThatCannotBeListedEndsTheSearchAndTheCleanUpUnchanged) {
    SKIP_AS_ROOT();
    const std::string stale = ".DEFAULT.ZQN." + std::to_string(EndedProcess()) + "-0.tmp";
    MakeFile(stale.c_str(), 3);
    MakeFile("DEFAULT.ZQN", 2085);
    // Both modes deny the owner reading but allow writing and entering: the folder cannot be
    // listed, although a file in it could still be removed by name.
    for (const auto mode : {0333, 0300}) {
        std::filesystem::permissions(".", std::filesystem::perms(mode));
        ::testing::internal::CaptureStderr();
        const int cleaning = ExitCodeOf([] { platform::RemoveStaleReplacements(IsTestFileName); });
        const int searching = ExitCodeOf([] { platform::SearchDirectory("*.ZQN"); });
        const std::string errors = ::testing::internal::GetCapturedStderr();
        // Needed before FolderNames, which has to list the folder itself, and again for the next
        // mode and for TearDown.
        std::filesystem::permissions(".", std::filesystem::perms(0755));
        EXPECT_EQ(cleaning, 5) << std::oct << mode;
        EXPECT_EQ(searching, 5) << std::oct << mode;
        // The clean-up looks through all names and so reports its search as *.*, while the direct
        // search reports the pattern it was given.
        EXPECT_NE(errors.find("Runtime error 5 at search *.*."), std::string::npos) << errors;
        EXPECT_NE(errors.find("Runtime error 5 at search *.ZQN."), std::string::npos) << errors;
        // The stale file is one the clean-up would otherwise remove, so its presence shows that
        // nothing was deleted after the failed listing.
        EXPECT_EQ(FolderNames(), (std::vector<std::string>{stale, "DEFAULT.ZQN"}));
    }
}

}  // namespace

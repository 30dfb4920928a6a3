// The power-cut model, shown to catch each unsafe way of replacing a file,
// and the checked files' writes and erase under it.
#include "support/power_cut.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/checked_file.hpp"
#include "platform/file_steps.hpp"
#include "support/temporary_folder.hpp"

namespace {

namespace fs = std::filesystem;
using platform::FileStepWatcher;
using testing_support::Cuts;
using testing_support::MachineWatchedBy;
using testing_support::PowerCutRecorder;
using testing_support::TemporaryFolder;
using testing_support::WriteFile;

class PowerCut : public ::testing::Test {
protected:
    void SetUp() override { fs::current_path(folder_.Path()); }
    void TearDown() override { fs::current_path(previous_); }

    fs::path previous_ = fs::current_path();
    TemporaryFolder folder_;
};

const std::string kOld = "the old text";
const std::string kNew = "the new text";

enum class Way { Safely, InPlace, WithoutFlushingTheBytes, WithoutFlushingTheFolder, UnderItsName };

// Puts kNew in FILE (or NEW, made under its own name) in one of the ways.
void Replace(FileStepWatcher* watcher, Way way) {
    const bool direct = way == Way::InPlace || way == Way::UnderItsName;
    const char* name = way == Way::UnderItsName ? "NEW"
                       : way == Way::InPlace    ? "FILE"
                                                : ".FILE.tmp";
    const int file = platform::CreateFileAt(watcher, AT_FDCWD, name, O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(platform::WriteSome(watcher, file, kNew.data(), kNew.size()),
              static_cast<ssize_t>(kNew.size()));
    if (way != Way::WithoutFlushingTheBytes) platform::SyncFile(watcher, file);
    ::close(file);
    if (!direct) platform::RenameAt(watcher, AT_FDCWD, name, AT_FDCWD, "FILE", 0);
    if (way != Way::WithoutFlushingTheFolder) {
        const int folder = ::open(".", O_RDONLY | O_DIRECTORY);
        platform::SyncFolder(watcher, folder);
        ::close(folder);
    }
}

TEST_F(PowerCut, TheModelFindsEachUnsafeWayOfReplacingAFile) {
    struct Case {
        const char* what;
        Way way;
        const char* firstFault;  // none for the safe way
    };
    const Case cases[] = {
        {"safely", Way::Safely, nullptr},
        {"in_place", Way::InPlace,
         "after step 1 (write 12 bytes at 0): FILE 12 zero bytes, neither its old self of 12 bytes "
         "nor its new one of 12 bytes"},
        {"bytes_not_flushed", Way::WithoutFlushingTheBytes,
         "after step 3 (rename .FILE.tmp to FILE): FILE 0 bytes, neither its old self of 12 bytes "
         "nor its new one of 12 bytes"},
        {"folder_not_flushed", Way::WithoutFlushingTheFolder,
         "after step 4 (rename .FILE.tmp to FILE): FILE 12 bytes, not its new self of 12 bytes"},
        {"made_under_its_name", Way::UnderItsName,
         "after step 1 (create NEW): NEW 0 bytes, neither its old self of missing nor its new one "
         "of 12 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("NEW");
        WriteFile("FILE", kOld);
        PowerCutRecorder recorder(".");
        Replace(&recorder, c.way);
        const std::vector<std::string> faults = recorder.Faults();
        if (c.firstFault == nullptr) {
            EXPECT_TRUE(faults.empty()) << faults.front();
        } else {
            ASSERT_FALSE(faults.empty());
            EXPECT_EQ(faults.front(), c.firstFault);
        }
    }
}

// Each cut of a safe replacing leaves exactly the old file or the new one,
// and the last only the new one.
TEST_F(PowerCut, ACutLeavesWhatWasDurable) {
    WriteFile("FILE", kOld);
    PowerCutRecorder recorder(".");
    Replace(&recorder, Way::Safely);
    ASSERT_EQ(recorder.Steps(),
              (std::vector<std::string>{"create .FILE.tmp", "write 12 bytes at 0", "fsync the file",
                                        "rename .FILE.tmp to FILE", "fsync the folder"}));
    using testing_support::FolderContent;
    const FolderContent old = {{"FILE", kOld}};
    EXPECT_EQ(recorder.AfterCut(0), std::vector<FolderContent>{old});
    // Written, not flushed: the temporary may be there, empty, half, zeros or whole.
    const auto written = recorder.AfterCut(2);
    EXPECT_EQ(written.size(), 5u);
    for (const FolderContent& content : written) EXPECT_EQ(content.at("FILE"), kOld);
    const auto renamed = recorder.AfterCut(4);
    // The old file alone, with the whole temporary beside it, or the new file.
    EXPECT_EQ(renamed.size(), 3u);
    const FolderContent replaced = {{"FILE", kNew}};
    EXPECT_EQ(recorder.AfterCut(5), std::vector<FolderContent>{replaced});
}

// The checked files' steps: a record written anew, over an old file, and an
// erase, each with every cut.
TEST_F(PowerCut, TheCheckedFilesKeepTheOldFileOrTheNewOneWhole) {
    const std::array<std::uint8_t, 4> record = {1, 2, 3, 4};
    struct Case {
        const char* what;
        bool oldFile;
        void (*step)(std::span<const std::uint8_t> record);
    };
    const Case cases[] = {
        {"new_record", false, [](auto bytes) { platform::WriteOnlyRecord("REC.DAT", bytes); }},
        {"record_over_an_old_file", true,
         [](auto bytes) { platform::WriteOnlyRecord("REC.DAT", bytes); }},
        {"erase", true,
         [](auto) {
             platform::FileVariable file;
             platform::BindFile(file, "REC.DAT");
             platform::EraseFile(file);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("REC.DAT");
        if (c.oldFile) WriteFile("REC.DAT", "an old record of some length");
        PowerCutRecorder recorder(".");
        {
            MachineWatchedBy watched(recorder);
            c.step(record);
        }
        EXPECT_FALSE(recorder.Steps().empty());
        for (const std::string& fault : recorder.Faults()) ADD_FAILURE() << fault;
    }
}

}  // namespace

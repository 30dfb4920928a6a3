// Every file step is checked and ends the program with the run-time error
// report and its code.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "files/file_size_limit.hpp"
#include "platform/checked_file.hpp"
#include "platform/halt.hpp"
#include "support/machine_fixture.hpp"
#include "support/random_bytes.hpp"

namespace {

class CheckedFiles : public testing_support::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        previous_ = std::filesystem::current_path();
        folder_ = std::filesystem::temp_directory_path() /
                  ("zqgraph-files-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }
    void MakeFile(const char* name, std::size_t size) {
        std::ofstream(name, std::ios::binary) << std::string(size, 'x');
    }
    void MakeFile(const char* name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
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
        std::sort(names.begin(), names.end());
        return names;
    }

    // Saving nine bytes under the name, as a step for ExitCodeOf.
    static auto SaveNineBytes(const char* name) {
        return [name] { platform::WriteOnlyRecord(name, std::vector<std::uint8_t>(9)); };
    }

    // The exit code a file step ends the program with, 0 when it succeeds.
    template <typename Step>
    int ExitCodeOf(Step step) {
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

TEST_F(CheckedFiles, FailuresEndWithTheirCodes) {
    MakeFile("SHORT.DAT", 10);
    MakeFile("EXACT.DAT", 16);
    std::filesystem::create_directory("FOLDER.ZQN");
    std::array<std::uint8_t, 16> record{};
    auto read = [&](const char* name) {
        return [&record, name] {
            platform::FileVariable file;
            platform::BindFile(file, name);
            platform::OpenForReading(file);
            platform::ReadRecord(file, record);
            platform::CloseFile(file);
        };
    };
    auto erase = [](const char* name) {
        return [name] {
            platform::FileVariable file;
            platform::BindFile(file, name);
            platform::EraseFile(file);
        };
    };
    auto create = [](const char* name) {
        return [name] {
            platform::FileVariable file;
            platform::BindFile(file, name);
            platform::CreateOrTruncate(file);
            platform::CloseFile(file);
        };
    };
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ExitCodeOf(read("EXACT.DAT")), 0);
    EXPECT_EQ(ExitCodeOf(read("MISSING.DAT")), 2);
    EXPECT_EQ(ExitCodeOf(read("SHORT.DAT")), 100);
    EXPECT_EQ(ExitCodeOf(read("FOLDER.ZQN")), 5);
    EXPECT_EQ(ExitCodeOf(read("../EXACT.DAT")), 3);
    EXPECT_EQ(ExitCodeOf(erase("MISSING.DAT")), 2);
    EXPECT_EQ(ExitCodeOf(erase("FOLDER.ZQN")), 5);
    EXPECT_EQ(ExitCodeOf(erase("EXACT.DAT")), 0);
    EXPECT_FALSE(std::filesystem::exists("EXACT.DAT"));
    EXPECT_EQ(ExitCodeOf(create("FOLDER.ZQN")), 5);
    EXPECT_EQ(ExitCodeOf(create("NEW.DAT")), 0);
    EXPECT_TRUE(std::filesystem::exists("NEW.DAT"));
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Runtime error 2 at open MISSING.DAT."), std::string::npos) << errors;
    EXPECT_NE(errors.find("Runtime error 100 at read SHORT.DAT."), std::string::npos) << errors;
}

TEST_F(CheckedFiles, TheReportIsWrittenOnTheConsoleToo) {
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(platform::RunError(101, "write X.ZQN"), platform::Halt);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Row(1), testing_support::Padded("Runtime error 101 at write X.ZQN."));
}

TEST_F(CheckedFiles, TextLinesAreCutAndEndOfTextIsSeenAfterTheLastLine) {
    std::ofstream("DOC.TXT", std::ios::binary) << "first\r\n" << std::string(100, 'y') << "\r\n"
                                               << "\x1A" << "after the end mark";
    platform::FileVariable file;
    platform::BindFile(file, "DOC.TXT");
    platform::OpenTextForReading(file);
    EXPECT_EQ(platform::ReadTextLine(file, 80), "first");
    EXPECT_FALSE(platform::AtEndOfText(file));
    EXPECT_EQ(platform::ReadTextLine(file, 80), std::string(80, 'y'));
    EXPECT_TRUE(platform::AtEndOfText(file));
    platform::CloseFile(file);
}

// Root passes every permission bit, so these refusals only show for others.
#define SKIP_AS_ROOT()                                                    \
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores permission bits"

TEST_F(CheckedFiles, ASaveReplacesTheWholeFileAndKeepsItsPermissions) {
    MakeFile("OLD.ZQN", testing_support::RandomBytes(3000, 1));
    std::filesystem::permissions("OLD.ZQN", std::filesystem::perms(0600));
    const auto record = testing_support::RandomBytes(2085, 2);
    EXPECT_EQ(ExitCodeOf([&] { platform::WriteOnlyRecord("OLD.ZQN", record); }), 0);
    EXPECT_EQ(BytesOf("OLD.ZQN"), record);
    EXPECT_EQ(std::filesystem::status("OLD.ZQN").permissions(), std::filesystem::perms(0600));
    EXPECT_EQ(ExitCodeOf([&] { platform::WriteOnlyRecord("NEW.ZQN", record); }), 0);
    EXPECT_EQ(BytesOf("NEW.ZQN"), record);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"NEW.ZQN", "OLD.ZQN"}));
}

TEST_F(CheckedFiles, ASaveCutShortLeavesTheOldFileWholeAndNoTemporaryFile) {
    const auto old = testing_support::RandomBytes(2085, 3);
    MakeFile("KEEP.ZQN", old);
    const auto record = testing_support::RandomBytes(2085, 4);
    ::testing::internal::CaptureStderr();
    int replacing = 0, creating = 0;
    {
        const testing_support::FileSizeLimit limit(1000);
        replacing = ExitCodeOf([&] { platform::WriteOnlyRecord("KEEP.ZQN", record); });
        creating = ExitCodeOf([&] { platform::WriteOnlyRecord("FRESH.ZQN", record); });
    }
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(replacing, 101);
    EXPECT_EQ(creating, 101);
    EXPECT_NE(errors.find("Runtime error 101 at write KEEP.ZQN."), std::string::npos) << errors;
    EXPECT_EQ(BytesOf("KEEP.ZQN"), old);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"KEEP.ZQN"});
}

TEST_F(CheckedFiles, ASaveOverAFolderIsRefusedAndTheFolderStays) {
    std::filesystem::create_directory("FOLDER.ZQN");
    MakeFile("FOLDER.ZQN/INSIDE", 5);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ExitCodeOf(SaveNineBytes("FOLDER.ZQN")), 5);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::filesystem::is_directory("FOLDER.ZQN"));
    EXPECT_EQ(BytesOf("FOLDER.ZQN/INSIDE").size(), 5u);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"FOLDER.ZQN"});
}

TEST_F(CheckedFiles, WriteProtectedFilesAreNeitherReplacedNorErased) {
    SKIP_AS_ROOT();
    const auto old = testing_support::RandomBytes(2085, 5);
    MakeFile("LOCKED.ZQN", old);
    std::filesystem::permissions("LOCKED.ZQN", std::filesystem::perms(0444));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ExitCodeOf(SaveNineBytes("LOCKED.ZQN")), 5);
    EXPECT_EQ(ExitCodeOf([] {
                  platform::FileVariable file;
                  platform::BindFile(file, "LOCKED.ZQN");
                  platform::EraseFile(file);
              }),
              5);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Runtime error 5 at create LOCKED.ZQN."), std::string::npos) << errors;
    EXPECT_EQ(BytesOf("LOCKED.ZQN"), old);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"LOCKED.ZQN"});
}

TEST_F(CheckedFiles, ASaveIntoAWriteProtectedFolderLeavesTheOldFile) {
    SKIP_AS_ROOT();
    const auto old = testing_support::RandomBytes(2085, 6);
    MakeFile("OLD.ZQN", old);
    std::filesystem::permissions(".", std::filesystem::perms(0555));
    ::testing::internal::CaptureStderr();
    const int replacing = ExitCodeOf(SaveNineBytes("OLD.ZQN"));
    const int creating = ExitCodeOf(SaveNineBytes("NEW.ZQN"));
    ::testing::internal::GetCapturedStderr();
    std::filesystem::permissions(".", std::filesystem::perms(0755));
    EXPECT_EQ(replacing, 5);
    EXPECT_EQ(creating, 5);
    EXPECT_EQ(BytesOf("OLD.ZQN"), old);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"OLD.ZQN"});
}

}  // namespace

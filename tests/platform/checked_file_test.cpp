// Every file step is checked and ends the program with the run-time error
// report and its code.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "platform/checked_file.hpp"
#include "platform/halt.hpp"
#include "support/machine_fixture.hpp"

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

}  // namespace

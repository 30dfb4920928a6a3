// Start-up order, the files it reads and writes, and how it fails.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "model/function_set.hpp"
#include "support/program_session.hpp"
#include "support/random_bytes.hpp"

namespace {

using testing_support::ProgramFolder;
using testing_support::RandomBytes;
using testing_support::TextAt;

std::vector<std::uint8_t> StandardSetBytes() {
    model::FunctionSet set{};
    model::SetStandardValues(set);
    const auto bytes = model::EncodeFunctionSet(set);
    return {bytes.begin(), bytes.end()};
}


class StartUp : public ProgramFolder {};

TEST_F(StartUp, AnEmptyFolderGetsStandardAndDefaultFilesWithTheStandardSet) {
    const auto result = Run("h");
    EXPECT_EQ(result.exitCode, 0);
    const auto standard = ReadBytes("STANDARD.ZQN");
    ASSERT_EQ(standard.size(), 2085u);
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), standard);
    // The plot parameters as the standard set stores them.
    const std::vector<std::uint8_t> plotParameters = {
        0x84, 0x8B, 0x6C, 0xE7, 0xFB, 0x9F, 0x84, 0x8B, 0x6C, 0xE7, 0xFB, 0x1F,
        0x83, 0xC6, 0x4B, 0x37, 0x89, 0xDD, 0x83, 0xC6, 0x4B, 0x37, 0x89, 0x5D,
        0x19, 0x00, 0x52};
    EXPECT_EQ(std::vector<std::uint8_t>(standard.begin() + 2058, standard.end()), plotParameters);
}

TEST_F(StartUp, ASavedDefaultIsLoadedAndStandardIsRewritten) {
    // A longer file loads from its first 2085 bytes; saving with J writes
    // back exactly those, every byte carried through.
    auto saved = RandomBytes(2085 + 40, 7);
    WriteBytes("DEFAULT.ZQN", saved);
    WriteBytes("STANDARD.ZQN", RandomBytes(2085, 8));
    const auto result = Run("jh");
    EXPECT_EQ(result.exitCode, 0);
    saved.resize(2085);
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), saved);
    EXPECT_EQ(ReadBytes("STANDARD.ZQN"), StandardSetBytes());
}

TEST_F(StartUp, NothingIsSavedWithoutJ) {
    const auto saved = RandomBytes(2085 + 3, 9);
    WriteBytes("DEFAULT.ZQN", saved);
    EXPECT_EQ(Run("h").exitCode, 0);
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), saved);
}

struct FatalCase {
    const char* name;
    void (*arrange)(ProgramFolder&);
    const char* keys;
    int exitCode;
    bool functionFilesWritten;
    friend std::ostream& operator<<(std::ostream& out, const FatalCase& c) { return out << c.name; }
};

class StartUpFailure : public ProgramFolder, public ::testing::WithParamInterface<FatalCase> {
public:
    using ProgramFolder::Remove;
    using ProgramFolder::WriteBytes;
    void MakeFifo(std::string_view name) {
        Remove(name);
        ASSERT_EQ(::mkfifo(Path(name).c_str(), 0644), 0);
    }
    void LinkTo(std::string_view name, const char* target) {
        Remove(name);
        std::filesystem::create_symlink(target, Path(name));
    }
};

TEST_P(StartUpFailure, EndsWithTheRunTimeErrorReport) {
    const FatalCase& c = GetParam();
    c.arrange(*this);
    const auto result = Run(c.keys);
    EXPECT_EQ(result.exitCode, c.exitCode);
    const std::string report = "Runtime error " + std::to_string(c.exitCode) + " at ";
    EXPECT_NE(result.errorOutput.find(report), std::string::npos) << result.errorOutput;
    ASSERT_FALSE(result.snapshots.empty());
    EXPECT_NE(testing_support::LastShowing(result, report), nullptr);
    EXPECT_EQ(Exists("STANDARD.ZQN"), c.functionFilesWritten);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartUpFailure,
    ::testing::Values(
        FatalCase{"NoCalibrationFile", [](ProgramFolder& f) {
                      static_cast<StartUpFailure&>(f).Remove("ZQCAL.DAT");
                  }, "h", 2, false},
        FatalCase{"ShortCalibrationFile", [](ProgramFolder& f) {
                      static_cast<StartUpFailure&>(f).WriteBytes("ZQCAL.DAT",
                                                                 std::vector<std::uint8_t>(143, 0x81));
                  }, "h", 100, false},
        FatalCase{"ShortDefaultFile", [](ProgramFolder& f) {
                      static_cast<StartUpFailure&>(f).WriteBytes("DEFAULT.ZQN",
                                                                 std::vector<std::uint8_t>(2084, 0));
                  }, "h", 100, true},
        FatalCase{"DefaultIsAFolder", [](ProgramFolder& f) {
                      std::filesystem::create_directory(std::filesystem::current_path() / "DEFAULT.ZQN");
                      (void)f;
                  }, "h", 5, true},
        FatalCase{"NoIntroduction", [](ProgramFolder& f) {
                      static_cast<StartUpFailure&>(f).Remove("ZQ_INTRO.TXT");
                  }, "a", 2, true},
        FatalCase{"NoInstructions", [](ProgramFolder& f) {
                      static_cast<StartUpFailure&>(f).Remove("ZQ_INSTR.TXT");
                  }, "b", 2, true},
        // Neither a FIFO nor a device is waited on or read without end.
        FatalCase{"CalibrationIsAFifo", [](ProgramFolder& f) {
                      static_cast<StartUpFailure&>(f).MakeFifo("ZQCAL.DAT");
                  }, "h", 5, false},
        FatalCase{"DefaultIsAFifo", [](ProgramFolder& f) {
                      static_cast<StartUpFailure&>(f).MakeFifo("DEFAULT.ZQN");
                  }, "h", 5, true},
        FatalCase{"DefaultIsLinkedToADevice", [](ProgramFolder& f) {
                      static_cast<StartUpFailure&>(f).LinkTo("DEFAULT.ZQN", "/dev/zero");
                  }, "h", 5, true},
        FatalCase{"IntroductionIsLinkedToADevice", [](ProgramFolder& f) {
                      static_cast<StartUpFailure&>(f).LinkTo("ZQ_INTRO.TXT", "/dev/zero");
                  }, "a", 5, true},
        FatalCase{"InstructionsAreAFifo", [](ProgramFolder& f) {
                      static_cast<StartUpFailure&>(f).MakeFifo("ZQ_INSTR.TXT");
                  }, "b", 5, true}),
    [](const ::testing::TestParamInfo<FatalCase>& info) { return std::string(info.param.name); });

TEST_F(StartUp, TemporaryFilesOfSavesKilledHalfWayAreRemoved) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string ended = std::to_string(child);
    const std::string stale = ".DEFAULT.ZQN." + ended + "-0.tmp";
    const std::string running = ".DEFAULT.ZQN.1-0.tmp";  // the first process runs on
    const std::string other = ".DEFAULT.ZQN." + ended + ".bak";
    for (const auto& name : {stale, running, other}) WriteBytes(name, RandomBytes(1000, 3));
    std::filesystem::create_directory(Path("SUB"));
    WriteBytes("SUB/" + stale, RandomBytes(1000, 4));
    EXPECT_EQ(Run("h").exitCode, 0);
    EXPECT_FALSE(Exists(stale));
    EXPECT_TRUE(Exists(running));
    EXPECT_TRUE(Exists(other));
    EXPECT_TRUE(Exists("SUB/" + stale));
}

TEST_F(StartUp, DisplaysOtherThanEgaOrVgaAreRefusedBeforeAnyFileIsTouched) {
    for (const int driver : {1, 2, 5, 7, 8, 10}) {
        const auto result = Run("x", driver);
        EXPECT_EQ(result.exitCode, 0) << driver;
        const host::Snapshot& refusal = result.Last();
        EXPECT_EQ(TextAt(refusal, 1, 1, 50), "This program requires EGA or VGA monitor and card.");
        EXPECT_EQ(TextAt(refusal, 2, 1, 22), "Press any key to exit.");
        EXPECT_FALSE(Exists("STANDARD.ZQN"));
        EXPECT_FALSE(Exists("DEFAULT.ZQN"));
    }
}

TEST_F(StartUp, TheRefusalWaitsForOneKey) {
    const auto result = Run("", 1);
    EXPECT_EQ(result.exitCode, 3);
}

TEST_F(StartUp, EgaAndVgaStart) {
    for (const int driver : {3, 4, 9}) {
        const auto result = Run("h", driver);
        EXPECT_EQ(result.exitCode, 0) << driver;
        EXPECT_NE(testing_support::LastShowing(result, "MAIN MENU"), nullptr) << driver;
    }
}

TEST_F(StartUp, NoGraphicsDeviceEndsWithGraphicsErrorBeforeAnyFile) {
    Remove("ZQCAL.DAT");  // not even looked for
    const auto result = Run("h", std::nullopt);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(TextAt(result.Last(), 1, 1, 16), "Graphics error: ");
    EXPECT_NE(result.errorOutput.find("Graphics error: "), std::string::npos);
    EXPECT_FALSE(Exists("STANDARD.ZQN"));
}

TEST_F(StartUp, AUsedUpScriptEndsWithExitCodeThree) {
    const auto result = Run("<Down>");
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.errorOutput.find("script ended"), std::string::npos);
}

}  // namespace

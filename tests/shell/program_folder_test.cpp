// ZQ_DIR names the one folder the program keeps its files in; without it the
// program works in the folder it was started in, as it always has.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/shell_command.hpp"
#include "support/temporary_folder.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::CommandResult;
using testing_support::EntriesOf;
using testing_support::RunShellCommand;
using testing_support::ShellQuoted;
using testing_support::TemporaryFolder;

// The names are in byte order, 'C' before '_', because whole folder listings are compared with
// these vectors element by element.
const std::vector<std::string> kShipped = {"ZQCAL.DAT", "ZQ_INSTR.TXT", "ZQ_INTRO.TXT"};
const std::vector<std::string> kAfterARun = {"DEFAULT.ZQN", "STANDARD.ZQN", "ZQCAL.DAT",
                                             "ZQ_INSTR.TXT", "ZQ_INTRO.TXT"};

class ProgramFolderSetting : public ::testing::Test {
protected:
    void Ship(const fs::path& folder) const {
        for (const std::string& name : kShipped) {
            // copy_file without options throws when the target exists, so a folder can be shipped
            // to once.
            fs::copy_file(std::string(ZQ_DATA_DIR) + "/" + name, folder / name);
        }
    }
    // Runs the built program headless from the start folder.
    CommandResult Run(const std::string& settings, const std::string& keys = "H") const {
        // The settings go into the command unquoted so that they can be shell assignments; callers
        // quote the values themselves. The cd comes first, which makes the start folder the base
        // for relative paths. The default key H picks Quit, so a run that reaches the menu ends
        // with 0.
        return RunShellCommand("cd " + ShellQuoted(start_.String()) + " && env ZQ_HOST=headless" +
                               " ZQ_KEYS=" + ShellQuoted(keys) + " " + settings + " " ZQ_PROGRAM);
    }

    TemporaryFolder start_;
    TemporaryFolder data_;
};

TEST_F(ProgramFolderSetting, TheNamedFolderHoldsEverythingAndTheStartFolderStaysAsItWas) {
    Ship(data_.Path());
    // A bystander file: the exact listing below fails if the program adds or removes anything
    // here.
    testing_support::WriteFile(start_ / "notes.txt", "mine");
    const CommandResult result = Run("ZQ_DIR=" + ShellQuoted(data_.String()));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(EntriesOf(data_.Path()), kAfterARun);
    EXPECT_EQ(EntriesOf(start_.Path()), std::vector<std::string>{"notes.txt"});
}

TEST_F(ProgramFolderSetting, RelativeSettingsAreTakenFromTheStartFolder) {
    Ship(data_.Path());
    testing_support::WriteFile(start_ / "quit.keys", "H");
    // The key file exists just in the start folder. If its path were resolved against ZQ_DIR, the
    // H that ends the run would not be found.
    const CommandResult result = RunShellCommand(
        "cd " + ShellQuoted(start_.String()) + " && env ZQ_HOST=headless" +
        " ZQ_KEYS_FILE=quit.keys ZQ_SNAPSHOTS=shots ZQ_DIR=" + ShellQuoted(data_.String()) +
        " " ZQ_PROGRAM);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fs::exists(start_ / "shots" / "0001.png"));
    EXPECT_FALSE(fs::exists(data_ / "shots"));
    EXPECT_EQ(EntriesOf(data_.Path()), kAfterARun);
}

TEST_F(ProgramFolderSetting, AFolderWithoutTheCalibrationStillEndsWithRuntimeErrorTwo) {
    Ship(start_.Path());  // the start folder's files must not be used instead
    const CommandResult result = Run("ZQ_DIR=" + ShellQuoted(data_.String()));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("Runtime error 2 at "), std::string::npos) << result.err;
    // No function file has appeared here either, so the run did not fall back on this folder after
    // the error.
    EXPECT_EQ(EntriesOf(start_.Path()), kShipped);
}

TEST_F(ProgramFolderSetting, ANameThatIsNoFolderIsRefusedBeforeAnythingRuns) {
    Ship(start_.Path());
    testing_support::WriteFile(data_ / "plain-file", "");
    for (const std::string& named :
         {(data_ / "missing").string(), (data_ / "plain-file").string()}) {
        SCOPED_TRACE(named);
        const CommandResult result = Run("ZQ_DIR=" + ShellQuoted(named));
        EXPECT_EQ(result.exitCode, 64);
        EXPECT_NE(result.err.find("ZQ_DIR"), std::string::npos) << result.err;
    }
    // This folder has all the program needs, so a fallback to it would have added DEFAULT.ZQN and
    // STANDARD.ZQN.
    EXPECT_EQ(EntriesOf(start_.Path()), kShipped);
}

TEST_F(ProgramFolderSetting, AnEmptySettingMeansTheCurrentFolder) {
    Ship(start_.Path());
    // The variable is set but empty here, which differs from leaving it unset.
    const CommandResult result = Run("ZQ_DIR=");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(EntriesOf(start_.Path()), kAfterARun);
}

}  // namespace

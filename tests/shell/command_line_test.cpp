// The program's options, read as a table and through the built program.
#include "shell/command_line.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/shell_command.hpp"
#include "support/temporary_folder.hpp"

namespace {

using testing_support::CommandResult;
using testing_support::EntriesOf;
using testing_support::RunShellCommand;
using testing_support::ShellQuoted;
using testing_support::TemporaryFolder;

// A command line that must be refused, paired with the one argument the message has to quote,
// which is not always the first.
struct RefusedCase {
    std::vector<std::string> arguments;
    std::string named;  // the argument the message names
};

// The version is passed in by the caller, so these tests use a made-up one that cannot be confused
// with the version of the build.
TEST(CommandLine, NoArgumentsStartTheProgramSilently) {
    const auto outcome = shell::ReadCommandLine({}, "9.8.7");
    EXPECT_TRUE(outcome.runProgram);
    EXPECT_EQ(outcome.standardOutput, "");
    EXPECT_EQ(outcome.standardError, "");
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputAndEnd) {
    const auto help = shell::ReadCommandLine({"--help"}, "9.8.7");
    EXPECT_FALSE(help.runProgram);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.standardOutput, shell::UsageText());
    EXPECT_EQ(help.standardError, "");

    const auto version = shell::ReadCommandLine({"--version"}, "9.8.7");
    EXPECT_FALSE(version.runProgram);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.standardOutput, "zqgraph 9.8.7\n");
    EXPECT_EQ(version.standardError, "");
}

// An option counts only when spelled exactly and given alone. A valid first argument moves the
// blame to the second, so "--help extra" names "extra", while "x --help" already fails at "x".
TEST(CommandLine, EveryOtherCallIsRefusedWithTheUsage) {
    const std::vector<RefusedCase> cases = {
        {{"-h"}, "-h"},
        {{"help"}, "help"},
        {{"--HELP"}, "--HELP"},
        {{"--versions"}, "--versions"},
        {{""}, ""},
        {{"STANDARD.ZQN"}, "STANDARD.ZQN"},
        {{"--help", "extra"}, "extra"},
        {{"--version", "--help"}, "--help"},
        {{"x", "--help"}, "x"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.named);
        const auto outcome = shell::ReadCommandLine(c.arguments, "9.8.7");
        EXPECT_FALSE(outcome.runProgram);
        EXPECT_EQ(outcome.exitCode, 64);
        EXPECT_EQ(outcome.standardOutput, "");
        // The quotes are part of the search: a bare "-h" would also be found inside "--help" in
        // the usage, and an empty argument would match anywhere, whereas '' has to be printed.
        EXPECT_NE(outcome.standardError.find("'" + c.named + "'"), std::string::npos);
        EXPECT_NE(outcome.standardError.find(shell::UsageText()), std::string::npos);
    }
}

TEST(CommandLine, TheUsageNamesTheSettingsTheWindowKeysAndTheFilesInEightyColumns) {
    const std::string usage = shell::UsageText();
    for (const char* word :
         {"--help", "--version", "ZQ_DIR", "ZQ_HOST=headless",
          "ZQ_KEYS=", "ZQ_KEYS_FILE=", "ZQ_SNAPSHOTS=", "ZQ_HEADLESS_DRIVER=", "ZQ_CLOCK=", "F11",
          "Alt+Enter", "F12", "zqgraph-YYYYMMDD-HHMMSS.png", "ZQCAL.DAT", "XDG_DATA_HOME",
          "~/.local/share/zqgraph", "ZQ_PICTURES_DIR="}) {
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    }
    std::istringstream lines(usage);
    // The limit is 79 and not 80, so a line never fills the last column of an eighty-column
    // terminal. The newline is not counted, as getline drops it.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

// Each screen's entry starts a line of the usage, and its lines up to the
// next entry name the keys that screen takes.
TEST(CommandLine, TheUsageNamesEachScreenWithItsKeys) {
    struct ScreenCase {
        std::string screen;
        std::vector<std::string> keys;
    };
    // clang-format off
    const std::vector<ScreenCase> cases = {
        {"Main menu", {"arrows", "Enter", "Esc", "A, B", "H quit", "J save", "P patterns"}},
        {"Edit F, G (D, E)", {"Up", "Down", "Left", "Right", "Backspace", "Enter", "Esc"}},
        {"Edit H (F)", {"Up", "Down", "Enter", "Esc"}},
        {"Plot parameters (K)", {"Up", "Down", "Right", "P, R", "Backspace", "Enter", "Esc"}},
        {"Plots (L, M, N, O)", {"Enter", "pointer"}},
        {"File menu (I)", {"arrows", "1 create", "2 delete", "3 rename", "4, 5 or Enter", "6 quit"}},
        {"Calibration (C)", {"arrows", "Enter", "Esc"}},
        {"Documents (A, B)", {"Enter"}},
        {"Math patterns (P)", {"Enter"}},
    };
    // clang-format on
    std::vector<std::string> lines;
    std::istringstream text(shell::UsageText());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.screen);
        // An entry starts with exactly two spaces, the screen's name and another space, so a
        // mention of the name further along a line is not taken for the entry.
        std::size_t first = 0;
        while (first < lines.size() && lines[first].rfind("  " + c.screen + " ", 0) != 0) ++first;
        // This has to stop the test, because lines[first] below would read past the end if no
        // entry was found.
        ASSERT_LT(first, lines.size()) << "no line starts with the screen's name";
        std::string entry = lines[first];
        // Continuation lines are indented by at least four spaces. The next entry has only two, so
        // it ends the loop, as does a blank line, and its keys are not credited to this screen.
        for (std::size_t i = first + 1; i < lines.size() && lines[i].rfind("    ", 0) == 0; ++i) {
            entry += "\n" + lines[i];
        }
        for (const std::string& key : c.keys) EXPECT_NE(entry.find(key), std::string::npos) << key;
    }
}

// The built program, in a folder holding the shipped files: answering an
// option must not start the program, which would write STANDARD.ZQN.
class ProgramCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"ZQCAL.DAT", "ZQ_INTRO.TXT", "ZQ_INSTR.TXT"}) {
            std::filesystem::copy_file(std::string(ZQ_DATA_DIR) + "/" + name, folder_ / name);
        }
        // Listed only after the copying, so that the shipped files belong to the state the later
        // comparison expects.
        shipped_ = EntriesOf(folder_.Path());
    }
    // The arguments reach the shell unquoted, so it splits them into words and an empty string
    // passes none. The H key quits from the main menu, so a program that does start ends by itself
    // instead of waiting for input.
    CommandResult Run(const std::string& arguments) const {
        return RunShellCommand("cd " + ShellQuoted(folder_.String()) +
                               " && env ZQ_HOST=headless ZQ_KEYS=H " ZQ_PROGRAM " " + arguments);
    }
    void ExpectFolderUntouched() const { EXPECT_EQ(EntriesOf(folder_.Path()), shipped_); }

    TemporaryFolder folder_;
    std::vector<std::string> shipped_;
};

TEST_F(ProgramCommandLine, HelpPrintsTheUsageAndEnds) {
    const CommandResult result = Run("--help");
    EXPECT_EQ(result.exitCode, 0);
    // Compared whole, so even one extra line around the usage fails.
    EXPECT_EQ(result.out, shell::UsageText());
    EXPECT_EQ(result.err, "");
    ExpectFolderUntouched();
}

TEST_F(ProgramCommandLine, VersionPrintsTheBuildsVersion) {
    const CommandResult result = Run("--version");
    EXPECT_EQ(result.exitCode, 0);
    // ZQ_VERSION is a string literal set by the build and joined to its neighbours by the
    // compiler. This checks that the program hands its own version to the reader tested above.
    EXPECT_EQ(result.out, "zqgraph " ZQ_VERSION "\n");
    EXPECT_EQ(result.err, "");
    ExpectFolderUntouched();
}

// Had the argument been ignored, the H key would have ended the program with 0, so the exit code
// tells a refusal from a normal run.
TEST_F(ProgramCommandLine, AWrongArgumentEndsWithSixtyFourAndTheUsage) {
    const CommandResult result = Run("--fullscreen");
    EXPECT_EQ(result.exitCode, 64);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("'--fullscreen'"), std::string::npos);
    EXPECT_NE(result.err.find(shell::UsageText()), std::string::npos);
    ExpectFolderUntouched();
}

TEST_F(ProgramCommandLine, WithoutArgumentsTheProgramRunsAsBefore) {
    const CommandResult result = Run("");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    // The counterpart to the untouched folder in the tests above: a real start does leave this
    // file behind, so its absence there shows that the program was not started.
    EXPECT_TRUE(std::filesystem::exists(folder_ / "STANDARD.ZQN"));
}

}  // namespace

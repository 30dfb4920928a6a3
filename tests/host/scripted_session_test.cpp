// The program driven from outside, as other tools drive it: environment
// variables, snapshot files and exit codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/program_session.hpp"

namespace {

namespace fs = std::filesystem;

// Runs the built program through a shell and judges it by what it leaves behind: its exit code,
// its error text and its files. Each test passes settings as shell assignments to RunProgram, then
// reads the results with Lines, Content or Exists. Every run replaces stderr.txt, so a test has to
// read the message of one run before it starts the next.
class ScriptedSession : public testing_support::ProgramFolder {
protected:
    // Runs the program in this folder with the settings and returns its exit code.
    int RunProgram(const std::string& settings) {
        // The settings reach the shell as they stand, so a value with < or > needs its own single
        // quotes, as in ZQ_KEYS='<Right>h'; bare, the shell would take them as redirections.
        const std::string command = "env ZQ_HOST=headless ZQ_SNAPSHOTS=snaps " + settings + " " +
                                    ZQ_PROGRAM + " 2>stderr.txt";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, which has to be unpacked from it.
        // A status that is no normal exit becomes -1, which matches no code expected here.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<std::string> Lines(const std::string& name) {
        std::ifstream in(Path(name));
        std::vector<std::string> lines;
        // A file that cannot be opened gives no lines, so the size checks fail rather than the
        // reading.
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::string Content(const std::string& name) {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(ScriptedSession, KeysComeFromTheVariableAndEveryWaitLeavesASnapshot) {
    EXPECT_EQ(RunProgram("ZQ_KEYS='<Right>h'"), 0);
    // The title's two pauses, two key reads at the menu, then the end.
    for (const char* name : {"snaps/0001.png", "snaps/0002.png", "snaps/0003.png", "snaps/0004.png",
                             "snaps/0005.png", "snaps/0005.txt"}) {
        EXPECT_TRUE(Exists(name)) << name;
    }
    // A sixth picture would mean one wait more than the five expected.
    EXPECT_FALSE(Exists("snaps/0006.png"));
    // Graphics screens leave a picture only.
    EXPECT_FALSE(Exists("snaps/0001.txt"));
    EXPECT_FALSE(Exists("snaps/0002.attr"));
    EXPECT_EQ(Content("snaps/0001.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    const auto text = Lines("snaps/0004.txt");
    // Stops the test here if rows are missing, since row 11 is indexed below.
    ASSERT_EQ(text.size(), 25u);
    for (const auto& line : text) EXPECT_EQ(line.size(), 80u);
    EXPECT_EQ(text[11].substr(38, 36), "Plot F(x) ........................ L");
    const auto attributes = Lines("snaps/0004.attr");
    ASSERT_EQ(attributes.size(), 25u);
    // Two characters for each of the 80 columns, so column 38 starts at character 76.
    for (const auto& line : attributes) EXPECT_EQ(line.size(), 160u);
    EXPECT_EQ(attributes[0].substr(0, 2), "F1");
    EXPECT_EQ(attributes[11].substr(2 * 38, 2), "17");
}

TEST_F(ScriptedSession, KeysComeFromAFileAndAUsedUpScriptEndsWithThree) {
    WriteText("keys.txt", "<Down>");
    EXPECT_EQ(RunProgram("ZQ_KEYS_FILE=keys.txt"), 3);
    EXPECT_NE(Content("stderr.txt").find("script ended"), std::string::npos);
}

TEST_F(ScriptedSession, AKeyScriptFileThatNeverEndsIsRefused) {
    // /dev/zero never reaches an end, so the run finishes only if the program stops reading by
    // itself.
    EXPECT_EQ(RunProgram("ZQ_KEYS_FILE=/dev/zero"), 64);
    EXPECT_EQ(Content("stderr.txt"), "zqgraph: the key script /dev/zero is longer than 1 MiB\n");
    EXPECT_FALSE(Exists("DEFAULT.ZQN"));
}

TEST_F(ScriptedSession, TheDetectedDriverCanBeChosen) {
    EXPECT_EQ(RunProgram("ZQ_HEADLESS_DRIVER=none ZQ_KEYS=h"), 1);
    EXPECT_NE(Content("stderr.txt").find("Graphics error: "), std::string::npos);
    EXPECT_EQ(RunProgram("ZQ_HEADLESS_DRIVER=1 ZQ_KEYS=x"), 0);
    EXPECT_EQ(RunProgram("ZQ_HEADLESS_DRIVER=3 ZQ_KEYS=h"), 0);
}

TEST_F(ScriptedSession, UnusableSettingsAreRefusedWithAMessage) {
    EXPECT_NE(RunProgram("ZQ_KEYS='<Nope>'"), 0);
    EXPECT_NE(Content("stderr.txt").find("key script"), std::string::npos);
    EXPECT_NE(RunProgram("ZQ_HEADLESS_DRIVER=vga ZQ_KEYS=h"), 0);
    EXPECT_FALSE(Exists("DEFAULT.ZQN"));
}

}  // namespace

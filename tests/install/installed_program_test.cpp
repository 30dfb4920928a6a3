// make install's rules, installed into a temporary prefix, and the installed
// command run as a user would: from any folder, keeping its files in the
// user's data folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/command_line.hpp"
#include "support/shell_command.hpp"
#include "support/temporary_folder.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::CommandResult;
using testing_support::EntriesOf;
using testing_support::FileContent;
using testing_support::HaveProgram;
using testing_support::RunShellCommand;
using testing_support::ShellQuoted;
using testing_support::TemporaryFolder;
using testing_support::WriteFile;

const std::vector<std::string> kShipped = {"ZQCAL.DAT", "ZQ_INSTR.TXT", "ZQ_INTRO.TXT"};
const std::vector<std::string> kAfterARun = {"DEFAULT.ZQN", "STANDARD.ZQN", "ZQCAL.DAT",
                                             "ZQ_INSTR.TXT", "ZQ_INTRO.TXT"};

// Installs the build into a fresh prefix.
class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        const CommandResult install = RunShellCommand(
            ShellQuoted(ZQ_CMAKE) + " --install " + ShellQuoted(ZQ_BUILD_DIR) + " --prefix " +
            ShellQuoted(prefix_.String()));
        ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
        fs::create_directories(home_);
        fs::create_directories(start_);
    }

    std::string InPrefix(const std::string& path) const { return (prefix_ / path).string(); }
    fs::path DataFolder() const { return xdg_ / "zqgraph"; }

    // The installed command, started in an empty folder of its own with a
    // home and a data home of its own; settings are added before it.
    CommandResult RunInstalled(const std::string& settings, const std::string& arguments = "") const {
        return RunShellCommand("cd " + ShellQuoted(start_.string()) + " && env -u ZQ_DIR" +
                               " HOME=" + ShellQuoted(home_.string()) +
                               " XDG_DATA_HOME=" + ShellQuoted(xdg_.string()) +
                               " ZQ_HOST=headless ZQ_KEYS=H " + settings + " " +
                               ShellQuoted(InPrefix("bin/zqgraph")) + " " + arguments);
    }

    TemporaryFolder prefix_;
    TemporaryFolder user_;
    fs::path home_ = user_ / "home";
    fs::path xdg_ = user_ / "data-home";
    fs::path start_ = user_ / "somewhere";
};

TEST_F(Installed, EveryFileIsInItsPlace) {
    struct Expected {
        const char* path;
        bool executable;
    };
    const std::vector<Expected> files = {
        {"bin/zqgraph", true},
        {"bin/zqtool", true},
        {"lib/zqgraph/zqgraph", true},
        {"share/zqgraph/ZQCAL.DAT", false},
        {"share/zqgraph/ZQ_INTRO.TXT", false},
        {"share/zqgraph/ZQ_INSTR.TXT", false},
        {"share/applications/zqgraph.desktop", false},
        {"share/icons/hicolor/scalable/apps/zqgraph.svg", false},
        {"share/man/man1/zqgraph.1.gz", false},
        {"share/man/man1/zqtool.1.gz", false},
    };
    for (const Expected& file : files) {
        SCOPED_TRACE(file.path);
        struct stat status {};
        ASSERT_EQ(::stat(InPrefix(file.path).c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ((status.st_mode & 0111) != 0, file.executable);
        EXPECT_EQ(status.st_mode & 0022, 0u);  // nobody else may change it
    }
    for (const std::string& name : kShipped) {
        EXPECT_EQ(FileContent(InPrefix("share/zqgraph/" + name)),
                  FileContent(std::string(ZQ_DATA_DIR) + "/" + name))
            << name;
    }
    // The tests and the build's helpers stay in the build.
    EXPECT_EQ(EntriesOf(prefix_ / "bin"), (std::vector<std::string>{"zqgraph", "zqtool"}));
    EXPECT_EQ(EntriesOf(prefix_ / "lib/zqgraph"), std::vector<std::string>{"zqgraph"});
}

TEST_F(Installed, DestdirStagesTheWholeTreeUnderIt) {
    TemporaryFolder stage;
    const CommandResult install =
        RunShellCommand("DESTDIR=" + ShellQuoted(stage.String()) + " " + ShellQuoted(ZQ_CMAKE) +
                        " --install " + ShellQuoted(ZQ_BUILD_DIR) + " --prefix /opt/zq-staged");
    ASSERT_EQ(install.exitCode, 0) << install.err;
    EXPECT_FALSE(fs::exists("/opt/zq-staged"));
    EXPECT_EQ(EntriesOf(stage.Path()), std::vector<std::string>{"opt"});
    EXPECT_TRUE(fs::exists(stage / "opt/zq-staged/bin/zqgraph"));
    // Staged files find each other wherever the tree ends up.
    const CommandResult version =
        RunShellCommand(ShellQuoted((stage / "opt/zq-staged/bin/zqgraph").string()) + " --version");
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, "zqgraph " ZQ_VERSION "\n");
}

TEST_F(Installed, TheCommandRunsInTheDataFolderPreparedAtTheFirstStart) {
    const CommandResult first = RunInstalled("");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(EntriesOf(DataFolder()), kAfterARun);
    for (const std::string& name : kShipped) {
        EXPECT_EQ(FileContent(DataFolder() / name), FileContent(InPrefix("share/zqgraph/" + name)))
            << name;
    }
    EXPECT_TRUE(EntriesOf(start_).empty());
    EXPECT_TRUE(EntriesOf(home_).empty());

    // The second start finds everything in place and runs the same way.
    const CommandResult second = RunInstalled("");
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(EntriesOf(DataFolder()), kAfterARun);
    EXPECT_TRUE(EntriesOf(start_).empty());
}

TEST_F(Installed, WithoutAnAbsoluteDataHomeTheFolderIsUnderHome) {
    for (const std::string& dataHome : {std::string("-u XDG_DATA_HOME"),
                                        std::string("XDG_DATA_HOME="),
                                        std::string("XDG_DATA_HOME=relative/data")}) {
        SCOPED_TRACE(dataHome);
        fs::remove_all(home_);
        fs::create_directories(home_);
        const CommandResult result = RunInstalled("env " + dataHome);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(EntriesOf(home_ / ".local/share/zqgraph"), kAfterARun);
        EXPECT_TRUE(EntriesOf(start_).empty());
    }
    EXPECT_FALSE(fs::exists(xdg_));
}

TEST_F(Installed, TheUsersOwnFilesAreNeverReplaced) {
    fs::create_directories(DataFolder());
    fs::copy_file(InPrefix("share/zqgraph/ZQCAL.DAT"), DataFolder() / "ZQCAL.DAT");
    WriteFile(DataFolder() / "ZQ_INTRO.TXT", "Our class's own introduction.\r\n");
    struct stat before {};
    ASSERT_EQ(::stat((DataFolder() / "ZQCAL.DAT").c_str(), &before), 0);

    const CommandResult result = RunInstalled("");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    struct stat after {};
    ASSERT_EQ(::stat((DataFolder() / "ZQCAL.DAT").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // the very same file, not a fresh copy
    EXPECT_EQ(FileContent(DataFolder() / "ZQ_INTRO.TXT"), "Our class's own introduction.\r\n");
    // The missing one is copied.
    EXPECT_EQ(FileContent(DataFolder() / "ZQ_INSTR.TXT"),
              FileContent(InPrefix("share/zqgraph/ZQ_INSTR.TXT")));
}

TEST_F(Installed, AFolderNamedByZqDirIsUsedAsItIs) {
    TemporaryFolder chosen;
    const CommandResult result = RunInstalled("ZQ_DIR=" + ShellQuoted(chosen.String()));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("Runtime error 2 at "), std::string::npos) << result.err;
    EXPECT_TRUE(EntriesOf(chosen.Path()).empty());
    EXPECT_FALSE(fs::exists(DataFolder()));
}

TEST_F(Installed, OptionsAnswerWithoutMakingTheDataFolder) {
    const CommandResult help = RunInstalled("", "--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out, shell::UsageText());
    const CommandResult version = RunInstalled("", "--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "zqgraph " ZQ_VERSION "\n");
    const CommandResult wrong = RunInstalled("", "--window");
    EXPECT_EQ(wrong.exitCode, 64);
    EXPECT_NE(wrong.err.find(shell::UsageText()), std::string::npos);
    EXPECT_FALSE(fs::exists(xdg_));
    EXPECT_TRUE(EntriesOf(start_).empty());
}

TEST_F(Installed, TheDesktopEntryStartsTheInstalledCommandWithTheInstalledIcon) {
    const std::string entry = FileContent(InPrefix("share/applications/zqgraph.desktop"));
    EXPECT_NE(entry.find("\nExec=zqgraph\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=zqgraph\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nTerminal=false\n"), std::string::npos) << entry;
    if (!HaveProgram("desktop-file-validate")) {
        GTEST_SKIP() << "desktop-file-validate is missing (Debian package desktop-file-utils)";
    }
    const CommandResult valid =
        RunShellCommand("desktop-file-validate " +
                        ShellQuoted(InPrefix("share/applications/zqgraph.desktop")));
    EXPECT_EQ(valid.exitCode, 0) << valid.out << valid.err;
    EXPECT_EQ(valid.out + valid.err, "");
}

TEST_F(Installed, TheManualPagesReadWithoutWarnings) {
    if (!HaveProgram("man")) GTEST_SKIP() << "man is missing (Debian package man-db)";
    for (const std::string page : {"zqgraph", "zqtool"}) {
        SCOPED_TRACE(page);
        const CommandResult shown = RunShellCommand(
            "MANWIDTH=80 MANPAGER=cat man --warnings -l " +
            ShellQuoted(InPrefix("share/man/man1/" + page + ".1.gz")));
        EXPECT_EQ(shown.exitCode, 0);
        EXPECT_EQ(shown.err, "");
        EXPECT_NE(shown.out.find(page + " - "), std::string::npos) << shown.out;
        EXPECT_NE(shown.out.find(ZQ_VERSION), std::string::npos);
    }
}

}  // namespace

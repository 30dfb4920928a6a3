// make install's rules, installed into a temporary prefix, and the installed
// command run as a user would: from any folder, keeping its files in the
// user's data folder, which no install and no first start ever harms.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/command_line.hpp"
#include "support/fat_folder.hpp"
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

// These are the files an install ships and a first start copies into the data folder. Tests loop
// over them to compare each copy with its source.
const std::vector<std::string> kShipped = {"ZQCAL.DAT", "ZQ_INSTR.TXT", "ZQ_INTRO.TXT"};
// The two .ZQN files are not shipped, so they come from the run itself. Tests compare this list
// with the whole folder, so a leftover temporary or a stray file fails them as surely as a missing
// one.
const std::vector<std::string> kAfterARun = {"DEFAULT.ZQN", "STANDARD.ZQN", "ZQCAL.DAT",
                                             "ZQ_INSTR.TXT", "ZQ_INTRO.TXT"};

// What an entry is, links not followed: a link and where it points, a folder,
// or a file and what it holds.
std::string Described(const fs::path& path) {
    // symlink_status looks at the entry itself, so a link to nothing is still described as a link
    // and a link to a folder is not taken for a folder.
    const fs::file_status status = fs::symlink_status(path);
    if (fs::is_symlink(status)) return "link to " + fs::read_symlink(path).string();
    if (fs::is_directory(status)) return "folder";
    // The bytes are part of the description, so comparing two snapshots compares contents too.
    // Inode and modification time are not in it, so tests that care about those call stat as well.
    if (fs::is_regular_file(status)) return "file holding " + FileContent(path);
    return "something else";
}

// Every entry beneath a folder, by its path in the folder.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    std::error_code error;
    // The error_code forms keep a missing folder from throwing: the iterator is then at its end
    // and the map stays empty. Links to folders are listed but not entered, which is the
    // iterator's default.
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        // The key is worked out from the path text alone, without resolving links: for the folder
        // /a/b, the entry /a/b/c/d is kept as "c/d".
        entries[entry->path().lexically_relative(folder).string()] = Described(entry->path());
    }
    return entries;
}

// Installs the build into a fresh prefix.
class Installed : public ::testing::Test {
protected:
    // The data home xdg_ is deliberately not created here, unlike home_ and start_. Tests can then
    // tell whether the command made it.
    void SetUp() override {
        const CommandResult install = RunShellCommand(ShellQuoted(ZQ_CMAKE) + " --install " +
                                                      ShellQuoted(ZQ_BUILD_DIR) + " --prefix " +
                                                      ShellQuoted(prefix_.String()));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // half installed prefix.
        ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
        fs::create_directories(home_);
        fs::create_directories(start_);
    }

    // The path must be relative: joining an absolute one with / would drop the prefix and name a
    // place outside it.
    std::string InPrefix(const std::string& path) const { return (prefix_ / path).string(); }
    std::string Shipped(const std::string& name) const {
        return InPrefix("lib/zqgraph/shipped/" + name);
    }
    // This holds only for runs that keep the fixture's XDG_DATA_HOME. Tests that unset or change
    // it look under home_ instead.
    fs::path DataFolder() const { return xdg_ / "zqgraph"; }

    // The installed command, started in an empty folder of its own with a
    // home and a data home of its own; settings are added before it.
    CommandResult RunInstalled(const std::string& settings,
                               const std::string& arguments = "") const {
        // The arguments reach the shell unquoted, so a caller has to quote anything the shell
        // would treat specially.
        return RunShellCommand(InstalledCommand(settings) + " " + arguments);
    }
    std::string InstalledCommand(const std::string& settings) const {
        // Settings come after the fixture's own assignments, so a later one wins: "ZQ_DIR=x" takes
        // effect despite the earlier -u ZQ_DIR. Removing a variable needs a second env, because
        // options are not accepted after assignments; "env -u XDG_DATA_HOME" therefore becomes an
        // inner env that undoes what the outer one set.
        return "cd " + ShellQuoted(start_.string()) + " && env -u ZQ_DIR" +
               " HOME=" + ShellQuoted(home_.string()) +
               " XDG_DATA_HOME=" + ShellQuoted(xdg_.string()) + " ZQ_HOST=headless ZQ_KEYS=H " +
               settings + " " + ShellQuoted(InPrefix("bin/zqgraph"));
    }

    TemporaryFolder prefix_;
    // Must stay above home_, xdg_ and start_: members are initialised in the order they are
    // declared, and those three are built from this one.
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
        {"lib/zqgraph/shipped/ZQCAL.DAT", false},
        {"lib/zqgraph/shipped/ZQ_INTRO.TXT", false},
        {"lib/zqgraph/shipped/ZQ_INSTR.TXT", false},
        {"share/applications/zqgraph.desktop", false},
        {"share/doc/zqgraph/copyright", false},
        {"share/doc/zqgraph/changelog.gz", false},
        {"share/icons/hicolor/scalable/apps/zqgraph.svg", false},
        {"share/man/man1/zqgraph.1.gz", false},
        {"share/man/man1/zqtool.1.gz", false},
    };
    for (const Expected& file : files) {
        SCOPED_TRACE(file.path);
        struct stat status {};
        ASSERT_EQ(::stat(InPrefix(file.path).c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        // Any execute bit counts: 0755 & 0111 is 0111, so true, while 0644 & 0111 is 0, so false.
        // Both directions matter, since a data file marked executable fails as well.
        EXPECT_EQ((status.st_mode & 0111) != 0, file.executable);
        // The mask covers the write bits of group and others: 0644 passes, 0664 leaves 0020 and
        // fails.
        EXPECT_EQ(status.st_mode & 0022, 0u);  // nobody else may change it
    }
    // The installed copies are compared with the source data, so later tests may take the shipped
    // folder as the reference for what a first start copies.
    for (const std::string& name : kShipped) {
        EXPECT_EQ(FileContent(Shipped(name)), FileContent(std::string(ZQ_DATA_DIR) + "/" + name))
            << name;
    }
    // The tests and the build's helpers stay in the build.
    EXPECT_EQ(EntriesOf(prefix_ / "bin"), (std::vector<std::string>{"zqgraph", "zqtool"}));
    EXPECT_EQ(EntriesOf(prefix_ / "lib/zqgraph"), (std::vector<std::string>{"shipped", "zqgraph"}));
    // Nothing under share/zqgraph, which is the data folder itself for ~/.local.
    EXPECT_FALSE(fs::exists(prefix_ / "share/zqgraph"));
}

TEST_F(Installed, DestdirStagesTheWholeTreeUnderIt) {
    TemporaryFolder stage;
    // DESTDIR is put in front of the absolute prefix, so /opt/zq-staged/bin lands in the stage as
    // opt/zq-staged/bin.
    const CommandResult install = RunShellCommand(
        "DESTDIR=" + ShellQuoted(stage.String()) + " " + ShellQuoted(ZQ_CMAKE) + " --install " +
        ShellQuoted(ZQ_BUILD_DIR) + " --prefix /opt/zq-staged");
    ASSERT_EQ(install.exitCode, 0) << install.err;
    // Nothing may reach the real prefix. The check also relies on the machine having no such
    // folder beforehand.
    EXPECT_FALSE(fs::exists("/opt/zq-staged"));
    EXPECT_EQ(EntriesOf(stage.Path()), std::vector<std::string>{"opt"});
    EXPECT_TRUE(fs::exists(stage / "opt/zq-staged/bin/zqgraph"));
    // Staged files find each other wherever the tree ends up.
    const CommandResult version = RunShellCommand(
        ShellQuoted((stage / "opt/zq-staged/bin/zqgraph").string()) + " --version");
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, "zqgraph " ZQ_VERSION "\n");
}

TEST_F(Installed, TheCommandRunsInTheDataFolderPreparedAtTheFirstStart) {
    // Neither the data home nor the folder in it exists yet, so the command has to make both
    // before it can copy anything.
    const CommandResult first = RunInstalled("");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(EntriesOf(DataFolder()), kAfterARun);
    for (const std::string& name : kShipped) {
        EXPECT_EQ(FileContent(DataFolder() / name), FileContent(Shipped(name))) << name;
    }
    // The run is started in start_ with home_ as HOME, so a file written relative to the starting
    // folder or straight into the home would show up here.
    EXPECT_TRUE(EntriesOf(start_).empty());
    EXPECT_TRUE(EntriesOf(home_).empty());

    // The second start finds everything in place and runs the same way.
    const CommandResult second = RunInstalled("");
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(EntriesOf(DataFolder()), kAfterARun);
    EXPECT_TRUE(EntriesOf(start_).empty());
}

// A data folder on a FAT memory stick (no unnamed files, no links, no modes,
// no renames that keep what is in the way): the first start copies
// everything whole and runs.
TEST_F(Installed, AFirstStartOnAFatStickCopiesEveryShippedFile) {
    const testing_support::FatFolder stick;
    if (!stick.WhyNot().empty()) GTEST_SKIP() << stick.WhyNot();
    const CommandResult first = RunInstalled("XDG_DATA_HOME=" + ShellQuoted(stick.Path().string()));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(EntriesOf(stick.Path() / "zqgraph"), kAfterARun);
    for (const std::string& name : kShipped) {
        EXPECT_EQ(FileContent(stick.Path() / "zqgraph" / name), FileContent(Shipped(name))) << name;
    }
}

// A shipped file that is not where the command looks is told as that, not
// as a fault of the data folder.
TEST_F(Installed, AMissingShippedFileIsToldAsSuch) {
    fs::remove(Shipped("ZQ_INTRO.TXT"));
    const CommandResult result = RunInstalled("");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "zqgraph: cannot read the shipped file " + InPrefix("bin") +
                              "/../lib/zqgraph/shipped/ZQ_INTRO.TXT: No such file or directory\n");
}

TEST_F(Installed, WithoutAnAbsoluteDataHomeTheFolderIsUnderHome) {
    // The three cases are a data home that is unset, empty and relative. Each is applied by an
    // inner env, because the fixture's command has already set an absolute one.
    for (const std::string& dataHome :
         {std::string("-u XDG_DATA_HOME"), std::string("XDG_DATA_HOME="),
          std::string("XDG_DATA_HOME=relative/data")}) {
        SCOPED_TRACE(dataHome);
        // The home is emptied for each case, otherwise the files left by the one before would
        // satisfy the check.
        fs::remove_all(home_);
        fs::create_directories(home_);
        const CommandResult result = RunInstalled("env " + dataHome);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(EntriesOf(home_ / ".local/share/zqgraph"), kAfterARun);
        EXPECT_TRUE(EntriesOf(start_).empty());
    }
    // Had any case still followed the outer XDG_DATA_HOME, this folder would now exist.
    EXPECT_FALSE(fs::exists(xdg_));
}

TEST_F(Installed, TheUsersOwnFilesAreNeverReplaced) {
    fs::create_directories(DataFolder());
    fs::copy_file(Shipped("ZQCAL.DAT"), DataFolder() / "ZQCAL.DAT");
    WriteFile(DataFolder() / "ZQ_INTRO.TXT", "Our class's own introduction.\r\n");
    // The calibration has the same bytes as the shipped file, so its content could not reveal a
    // replacement. The inode number can, because a new file put in its place gets another one. The
    // introduction differs from the shipped text, so there the content is enough.
    struct stat before {};
    ASSERT_EQ(::stat((DataFolder() / "ZQCAL.DAT").c_str(), &before), 0);

    const CommandResult result = RunInstalled("");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    struct stat after {};
    ASSERT_EQ(::stat((DataFolder() / "ZQCAL.DAT").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // the very same file, not a fresh copy
    EXPECT_EQ(FileContent(DataFolder() / "ZQ_INTRO.TXT"), "Our class's own introduction.\r\n");
    // The missing one is copied.
    EXPECT_EQ(FileContent(DataFolder() / "ZQ_INSTR.TXT"), FileContent(Shipped("ZQ_INSTR.TXT")));
}

TEST_F(Installed, AFolderNamedByZqDirIsUsedAsItIs) {
    TemporaryFolder chosen;
    // The chosen folder is empty and must remain so: the command neither copies the shipped files
    // into it nor falls back to the usual data folder, and the program ends with its own runtime
    // error.
    const CommandResult result = RunInstalled("ZQ_DIR=" + ShellQuoted(chosen.String()));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("Runtime error 2 at "), std::string::npos) << result.err;
    EXPECT_TRUE(EntriesOf(chosen.Path()).empty());
    EXPECT_FALSE(fs::exists(DataFolder()));
}

struct PicturesCase {
    const char* name;
    // The text "XDG" is a marker for the path of the Bilder folder, which is known only at run
    // time. Other texts are printed as they are.
    const char* xdgAnswer;  // what xdg-user-dir PICTURES prints; nullptr: it fails
    bool homePictures;      // ~/Pictures exists
    const char* preset;     // ZQ_PICTURES_DIR as the user set it, or nullptr
    // A key into the map of expected folders built in the loop; at() throws on a key the map does
    // not have.
    const char* expected;   // "xdg", "home", "data" or "preset"
};

// The program is replaced by one that writes down the folder it is given.
TEST_F(Installed, TheWindowsPicturesGoWhereTheUserLooks) {
    const fs::path program = InPrefix("lib/zqgraph/zqgraph");
    fs::remove(program);
    WriteFile(program, "#!/bin/sh\nprintf '%s' \"$ZQ_PICTURES_DIR\" > \"$ZQ_DIR/pictures.txt\"\n");
    fs::permissions(program, fs::perms::owner_all);
    const fs::path bin = user_ / "bin";
    const fs::path xdgPictures = user_ / "Bilder";
    fs::create_directories(bin);
    fs::create_directories(xdgPictures);

    const PicturesCase cases[] = {
        {"xdg_names_a_folder", "XDG", true, nullptr, "xdg"},
        {"xdg_names_a_missing_folder", "/nowhere/Pictures", true, nullptr, "home"},
        {"xdg_names_a_relative_folder", "Bilder", true, nullptr, "home"},
        {"xdg_fails", nullptr, true, nullptr, "home"},
        // Unconfigured, xdg-user-dir names the home folder itself.
        {"xdg_names_the_home_folder", "HOME", true, nullptr, "home"},
        {"xdg_names_the_home_folder_without_pictures", "HOME", false, nullptr, "data"},
        {"no_pictures_folder", nullptr, false, nullptr, "data"},
        {"set_by_the_user", "XDG", true, "/my/shots", "preset"},
    };
    for (const PicturesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string answer = c.xdgAnswer == nullptr               ? ""
                                   : std::string(c.xdgAnswer) == "XDG"  ? xdgPictures.string()
                                   : std::string(c.xdgAnswer) == "HOME" ? home_.string() + "/"
                                                                        : c.xdgAnswer;
        WriteFile(bin / "xdg-user-dir",
                  c.xdgAnswer == nullptr ? "#!/bin/sh\nexit 1\n"
                                         : "#!/bin/sh\n[ \"$1\" = PICTURES ] && printf '%s\\n' " +
                                               ShellQuoted(answer) + "\n");
        fs::permissions(bin / "xdg-user-dir", fs::perms::owner_all);
        std::error_code ignored;
        fs::remove_all(home_ / "Pictures", ignored);
        if (c.homePictures) fs::create_directories(home_ / "Pictures");
        // Whatever this process has, the case says what the command gets.
        std::string settings = "env -u ZQ_PICTURES_DIR PATH=" + ShellQuoted(bin.string()) +
                               ":/usr/bin:/bin";
        if (c.preset != nullptr) settings += " ZQ_PICTURES_DIR=" + ShellQuoted(c.preset);
        const CommandResult result = RunInstalled(settings);
        ASSERT_EQ(result.exitCode, 0) << result.err;

        const std::map<std::string, std::string> expected = {
            {"xdg", xdgPictures.string()},
            {"home", (home_ / "Pictures").string()},
            {"data", DataFolder().string()},
            {"preset", "/my/shots"}};
        EXPECT_EQ(FileContent(DataFolder() / "pictures.txt"), expected.at(c.expected));
    }
    EXPECT_FALSE(fs::exists("/nowhere"));
}

TEST_F(Installed, OptionsAnswerWithoutMakingTheDataFolder) {
    const CommandResult help = RunInstalled("", "--help");
    EXPECT_EQ(help.exitCode, 0);
    // The expected text comes from the same function the test links in, so a change to the usage
    // text needs no change here.
    EXPECT_EQ(help.out, shell::UsageText());
    const CommandResult version = RunInstalled("", "--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "zqgraph " ZQ_VERSION "\n");
    const CommandResult wrong = RunInstalled("", "--window");
    EXPECT_EQ(wrong.exitCode, 64);
    EXPECT_NE(wrong.err.find(shell::UsageText()), std::string::npos);
    // SetUp does not create the data home, so its absence shows that none of the three runs, the
    // refused option included, began preparing folders.
    EXPECT_FALSE(fs::exists(xdg_));
    EXPECT_TRUE(EntriesOf(start_).empty());
}

TEST_F(Installed, TheDesktopEntryStartsTheInstalledCommandWithTheInstalledIcon) {
    const std::string entry = FileContent(InPrefix("share/applications/zqgraph.desktop"));
    // The newlines on both sides make this a match of a whole line: "Exec=zqgraph --help" or
    // "TryExec=zqgraph" would not pass.
    EXPECT_NE(entry.find("\nExec=zqgraph\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=zqgraph\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nTerminal=false\n"), std::string::npos) << entry;
    // The checks above need no outside tool, so they count even where the validator is missing and
    // the rest is skipped.
    if (!HaveProgram("desktop-file-validate")) {
        GTEST_SKIP() << "desktop-file-validate is missing (Debian package desktop-file-utils)";
    }
    const CommandResult valid = RunShellCommand(
        "desktop-file-validate " + ShellQuoted(InPrefix("share/applications/zqgraph.desktop")));
    EXPECT_EQ(valid.exitCode, 0) << valid.out << valid.err;
    // The validator can print warnings and still exit with 0, so its output has to be empty too.
    EXPECT_EQ(valid.out + valid.err, "");
}

TEST_F(Installed, TheManualPagesReadWithoutWarnings) {
    if (!HaveProgram("man")) GTEST_SKIP() << "man is missing (Debian package man-db)";
    for (const std::string page : {"zqgraph", "zqtool"}) {
        SCOPED_TRACE(page);
        // A fixed width and cat as the pager keep the output independent of the terminal, and -l
        // reads the given file instead of searching the manual path. The warnings go to the error
        // output, which is why that must be empty.
        const CommandResult shown = RunShellCommand(
            "MANWIDTH=80 MANPAGER=cat man --warnings -l " +
            ShellQuoted(InPrefix("share/man/man1/" + page + ".1.gz")));
        EXPECT_EQ(shown.exitCode, 0);
        EXPECT_EQ(shown.err, "");
        EXPECT_NE(shown.out.find(page + " - "), std::string::npos) << shown.out;
        EXPECT_NE(shown.out.find(ZQ_VERSION), std::string::npos);
    }
}

// make install PREFIX=$HOME/.local: share/zqgraph there is the data folder
// itself, so the shipped files live apart, and installing again leaves a
// calibrated ZQCAL.DAT and an edited introduction as they are.
TEST_F(Installed, ReinstallingIntoTheHomeLeavesTheUsersFilesAlone) {
    const fs::path local = home_ / ".local";
    const fs::path data = local / "share/zqgraph";
    // Both variables are removed so that the data folder in force is the one under this HOME,
    // which lies inside the prefix being installed to.
    const std::string install = "env -u ZQ_DIR -u XDG_DATA_HOME HOME=" +
                                ShellQuoted(home_.string()) + " " + ShellQuoted(ZQ_CMAKE) +
                                " --install " + ShellQuoted(ZQ_BUILD_DIR) + " --prefix " +
                                ShellQuoted(local.string());
    const CommandResult first = RunShellCommand(install);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_FALSE(fs::exists(data));

    // InstalledCommand cannot serve here: it starts the copy in prefix_ and sets XDG_DATA_HOME,
    // while this test needs the copy in ~/.local with no data home set.
    const std::string run = "cd " + ShellQuoted(start_.string()) +
                            " && env -u ZQ_DIR -u XDG_DATA_HOME HOME=" +
                            ShellQuoted(home_.string()) + " ZQ_HOST=headless ZQ_KEYS=H " +
                            ShellQuoted((local / "bin/zqgraph").string());
    ASSERT_EQ(RunShellCommand(run).exitCode, 0);
    std::string calibration = FileContent(data / "ZQCAL.DAT");
    // The size check also guarantees that the byte changed next exists.
    ASSERT_EQ(calibration.size(), 144u);
    // XOR with a nonzero value changes the byte whatever it was, 0x00 to 0x55 or 0x55 to 0x00, so
    // the file surely differs from the shipped one while its size stays the same.
    calibration[10] = static_cast<char>(calibration[10] ^ 0x55);
    WriteFile(data / "ZQCAL.DAT", calibration);
    WriteFile(data / "ZQ_INTRO.TXT", "Our class's own introduction.\r\n");
    const auto before = Snapshot(data);
    struct stat calibrated {};
    // The snapshot proves the contents are kept; inode and modification time are recorded as well,
    // to notice a file rewritten with the same bytes.
    ASSERT_EQ(::stat((data / "ZQCAL.DAT").c_str(), &calibrated), 0);

    for (int again = 0; again < 2; ++again) {
        const CommandResult reinstall = RunShellCommand(install);
        ASSERT_EQ(reinstall.exitCode, 0) << reinstall.err;
        EXPECT_EQ(Snapshot(data), before);
    }
    struct stat after {};
    ASSERT_EQ(::stat((data / "ZQCAL.DAT").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, calibrated.st_ino);
    EXPECT_EQ(after.st_mtime, calibrated.st_mtime);
    // And the next start keeps them too.
    ASSERT_EQ(RunShellCommand(run).exitCode, 0);
    EXPECT_EQ(FileContent(data / "ZQCAL.DAT"), calibration);
    EXPECT_EQ(FileContent(data / "ZQ_INTRO.TXT"), "Our class's own introduction.\r\n");
}

// An install that would put anything into the installing user's data folder,
// or straight into the folder ZQ_DIR names, stops before it writes a file.
TEST_F(Installed, AnInstallIntoTheUsersOwnFoldersIsRefusedBeforeAnythingIsWritten) {
    fs::create_directories(DataFolder());
    WriteFile(DataFolder() / "MINE.ZQN", std::string(2085, 'x'));
    // The link gives the data folder a second path that shares no text with the first, so
    // comparing path names alone would not catch this case.
    fs::create_directory_symlink(DataFolder(), user_ / "link-to-data");
    const std::string user = user_.String();
    struct Case {
        const char* what;
        std::string prefix;
        std::string environment;
    };
    // Each prefix reaches the protected folder in its own way. In the fourth, XDG_DATA_HOME is
    // tree/lib, so the data folder is tree/lib/zqgraph, exactly where the prefix tree would put
    // lib/zqgraph. In the last, ZQ_DIR is other/bin, where the prefix other would put its
    // commands.
    const std::vector<Case> cases = {
        {"a prefix in the data folder", DataFolder().string() + "/opt", ""},
        {"the data folder itself", DataFolder().string(), ""},
        {"a link to the data folder", user + "/link-to-data", ""},
        {"a prefix whose lib/zqgraph is the data folder", user + "/tree",
         "XDG_DATA_HOME=" + ShellQuoted(user + "/tree/lib")},
        {"without a data home, a prefix in ~/.local/share/zqgraph",
         home_.string() + "/.local/share/zqgraph/x", "-u XDG_DATA_HOME"},
        {"a prefix whose bin is the folder ZQ_DIR names", user + "/other",
         "ZQ_DIR=" + ShellQuoted(user + "/other/bin")},
    };
    fs::create_directories(home_ / ".local/share/zqgraph");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The snapshot covers the whole user folder, not only the data folder, so even an empty
        // folder made for the prefix before the refusal is noticed.
        const auto before = Snapshot(user_.Path());
        // The case's settings go to an inner env, so they may remove XDG_DATA_HOME as well as
        // replace it. With none, the inner env just runs the install.
        const CommandResult install = RunShellCommand(
            "env -u ZQ_DIR XDG_DATA_HOME=" + ShellQuoted(xdg_.string()) + " HOME=" +
            ShellQuoted(home_.string()) + " env " + c.environment + " " + ShellQuoted(ZQ_CMAKE) +
            " --install " + ShellQuoted(ZQ_BUILD_DIR) + " --prefix " + ShellQuoted(c.prefix));
        EXPECT_NE(install.exitCode, 0);
        EXPECT_NE(install.err.find("zqgraph: nothing was installed:"), std::string::npos)
            << install.err;
        EXPECT_EQ(Snapshot(user_.Path()), before);
    }
}

// Twenty first starts at once, again and again: every one starts and ends as
// a lone one does, and the folder holds whole copies and nothing else.
TEST_F(Installed, ManyFirstStartsAtOnceAllStart) {
    constexpr int kStarts = 20;
    const fs::path results = user_ / "results";
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Without the data home every round is a first start again, with all twenty racing to make
        // the same folder and copies.
        fs::remove_all(xdg_);
        fs::remove_all(results);
        fs::create_directories(results);
        const std::string at = ShellQuoted(results.string());
        // Each waits for the go before it starts, so that they start together.
        const CommandResult run = RunShellCommand(
            "for i in $(seq " + std::to_string(kStarts) + "); do ( while [ ! -e " + at +
            "/go ]; do :; done; " + InstalledCommand("") + " 2>" + at + "/err.$i; echo $? >" + at +
            "/exit.$i ) & done; sleep 0.2; touch " + at + "/go; wait");
        // This is the status of the shell's final wait, not of the starts, whose results are read
        // from the files below.
        ASSERT_EQ(run.exitCode, 0) << run.err;
        for (int i = 1; i <= kStarts; ++i) {
            const std::string n = std::to_string(i);
            EXPECT_EQ(FileContent(results / ("exit." + n)), "0\n") << "start " << n;
            EXPECT_EQ(FileContent(results / ("err." + n)), "") << "start " << n;
        }
        EXPECT_EQ(EntriesOf(DataFolder()), kAfterARun);
        for (const std::string& name : kShipped) {
            EXPECT_EQ(FileContent(DataFolder() / name), FileContent(Shipped(name))) << name;
        }
    }
}

// The first start never writes through a link it did not make, and never
// replaces what is at a name: a link to nothing, a link to the user's own
// file elsewhere, a link at a name a temporary once had, a folder.
TEST_F(Installed, TheFirstStartNeverReplacesOrWritesThroughWhatIsThere) {
    const fs::path elsewhere = user_ / "elsewhere";
    const std::string shippedCalibration = FileContent(Shipped("ZQCAL.DAT"));
    struct Case {
        const char* what;
        std::function<void()> make;
        // With 2 the program itself still ran and failed, so its runtime error follows err in the
        // output. With 0 or 1 err is the entire error output.
        int exitCode;
        std::string err;
    };
    const std::string data = DataFolder().string();
    // The functions only describe the setup; they run later, one per case, once the loop has made
    // both folders afresh. They capture by reference, so they must not outlive this test's locals.
    const std::vector<Case> cases = {
        {"ZQCAL.DAT a link to nothing",
         [&] { fs::create_symlink(elsewhere / "gone.DAT", DataFolder() / "ZQCAL.DAT"); }, 2,
         "zqgraph: ZQCAL.DAT in " + data + " is a link to nothing; it is left as it is\n"},
        {"ZQCAL.DAT a link to the user's own calibration",
         [&] {
             WriteFile(elsewhere / "mine.DAT", shippedCalibration);
             fs::create_symlink(elsewhere / "mine.DAT", DataFolder() / "ZQCAL.DAT");
         },
         0, ""},
        {"a link at the name the copy once had",
         [&] {
             WriteFile(elsewhere / "thesis.odt", "not a calibration");
             fs::create_symlink(elsewhere / "thesis.odt", DataFolder() / ".ZQCAL.DAT.part");
         },
         0, ""},
        {"a folder named ZQ_INTRO.TXT",
         [&] {
             fs::create_directories(DataFolder() / "ZQ_INTRO.TXT");
             WriteFile(DataFolder() / "ZQ_INTRO.TXT/notes", "ours");
         },
         0, ""},
        {"ZQ_INSTR.TXT a link to a folder",
         [&] { fs::create_directory_symlink(elsewhere, DataFolder() / "ZQ_INSTR.TXT"); }, 0, ""},
        {"the data folder a link to nothing",
         [&] {
             // fs::remove deletes a folder only when it is empty, which it is here because the
             // loop has just made it. The name is then free for the link.
             fs::remove(DataFolder());
             fs::create_directory_symlink(elsewhere / "gone", DataFolder());
         },
         1, "zqgraph: the folder " + data + " is a link to nothing; it is left as it is\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(xdg_);
        // Removing the data home deletes links but not what they point to, so the folder elsewhere
        // has to be cleared separately.
        fs::remove_all(elsewhere);
        fs::create_directories(elsewhere);
        fs::create_directories(DataFolder());
        c.make();
        // Taken after the setup, so it holds what the user had there. When the data folder is a
        // link to nothing the snapshot is empty, and the comparison by name below has nothing to
        // check.
        const auto theUsers = Snapshot(DataFolder());
        const auto elsewhereBefore = Snapshot(elsewhere);

        const CommandResult result = RunInstalled("");
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        if (c.exitCode == 2) {
            // rfind with position 0 can match only at the very start, so this tests that the
            // output begins with the expected message.
            EXPECT_EQ(result.err.rfind(c.err, 0), 0u) << result.err;
            EXPECT_NE(result.err.find("Runtime error 2 at "), std::string::npos) << result.err;
        } else {
            EXPECT_EQ(result.err, c.err);
        }
        EXPECT_EQ(Snapshot(elsewhere), elsewhereBefore);
        const auto after = Snapshot(DataFolder());
        // Only entries that were there before are compared, since the run may add its own. A
        // missing name becomes "gone", which no description equals, so it is reported as a
        // mismatch instead of throwing.
        for (const auto& [name, what] : theUsers) {
            EXPECT_EQ(after.count(name) == 1 ? after.at(name) : "gone", what) << name;
        }
        // What was missing is copied whole.
        for (const std::string& name : kShipped) {
            // Names the user already had are left out, and so is exit code 1, where the start
            // stops before copying. With ZQCAL.DAT a link to nothing, the other two files must
            // still be copied.
            if (theUsers.count(name) == 0 && c.exitCode != 1) {
                // Described has to say "file holding", so a link to a file with the right bytes
                // would not pass as a copy.
                EXPECT_EQ(Described(DataFolder() / name),
                          "file holding " + FileContent(Shipped(name)))
                    << name;
            }
        }
    }
}

// A first start killed at any moment leaves each shipped file whole or not
// there, and no temporary of its own; the next start completes the folder.
TEST_F(Installed, AFirstStartKilledAtAnyMomentLeavesWholeCopiesOrNone) {
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(xdg_);
        // The delays run from 0 to 14 * 0.0004 = 0.0056 seconds in 15 steps, and 60 rounds try
        // each four times. to_string writes plain decimals such as 0.005600, which sleep accepts.
        const std::string seconds = std::to_string(round % 15 * 0.0004);
        // Signal 9 cannot be caught, so the killed process gets no chance to tidy up. The start
        // may already have ended by then, so a failing kill is silenced and the result is not
        // checked.
        RunShellCommand("( " + InstalledCommand("") + " ) 2>/dev/null & sleep " + seconds +
                        "; kill -9 $! 2>/dev/null; wait");
        for (const std::string& entry : EntriesOf(DataFolder())) {
            for (const std::string& name : kShipped) {
                // The name of a temporary would begin with a dot and the shipped name, as
                // .ZQCAL.DAT.part does; rfind returns 0 only for such a beginning.
                EXPECT_NE(entry.rfind("." + name, 0), 0u) << entry;
                if (entry == name) {
                    EXPECT_EQ(FileContent(DataFolder() / name), FileContent(Shipped(name))) << name;
                }
            }
        }
    }
    // The data home is not cleared after the last round, so this start has to complete whatever
    // that round left.
    const CommandResult next = RunInstalled("");
    EXPECT_EQ(next.exitCode, 0) << next.err;
    for (const std::string& name : kShipped) {
        EXPECT_EQ(FileContent(DataFolder() / name), FileContent(Shipped(name))) << name;
    }
}

// A data folder on a full file system: the first start stops at the copy that
// does not fit, says so, and leaves no part of it.
TEST_F(Installed, AFirstStartOnAFullDiskStopsWithoutAPartialCopy) {
    // The probe asks for the same namespaces as the real run, so a machine that forbids them skips
    // the test rather than failing it.
    if (RunShellCommand("unshare -Urm true").exitCode != 0) {
        GTEST_SKIP() << "no user and mount namespaces here (unshare -Urm) for a small file system";
    }
    // The mount needs an existing folder to cover.
    fs::create_directories(xdg_);
    // Two pages: the calibration fits, the introduction does not.
    const std::string xdg = ShellQuoted(xdg_.string());
    // The small file system is visible only inside this mount namespace, so listing and comparing
    // must happen in the same inner shell. The whole script is quoted once more because it already
    // contains quoted paths. Exit code 99 marks a failed mount, apart from any result of the
    // start.
    const CommandResult result = RunShellCommand(
        "unshare -Urm sh -c " +
        ShellQuoted("mount -t tmpfs -o size=8k tmpfs " + xdg + " || exit 99; " +
                    InstalledCommand("") + "; echo \"exit $?\"; ls -A " +
                    ShellQuoted(DataFolder().string()) + "; cmp -s " +
                    ShellQuoted((DataFolder() / "ZQCAL.DAT").string()) + " " +
                    ShellQuoted(Shipped("ZQCAL.DAT")) + " && echo whole"));
    ASSERT_NE(result.exitCode, 99) << result.err;
    // ls -A also lists names that begin with a dot, so a partial copy under a temporary name would
    // appear between the exit line and "whole".
    EXPECT_EQ(result.out, "exit 1\nZQCAL.DAT\nwhole\n");
    EXPECT_EQ(result.err, "zqgraph: cannot copy ZQ_INTRO.TXT into " + DataFolder().string() +
                              ": No space left on device\n");
}

// The installed command as an unprivileged user, where permission bits hold
// (as root these tests skip; ctest runs them again as such a user). The tree
// is put together from the build, as installing it would.
class InstalledCommandAsAUser : public ::testing::Test {
protected:
    void SetUp() override {
        // Root may write to a folder whatever its mode, so the refusals expected below would not
        // happen. Skipping in SetUp skips the test body too.
        if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not hold for root";
        fs::create_directories(tree_ / "bin");
        fs::create_directories(tree_ / "lib/zqgraph/shipped");
        // copy_file carries the permission bits over, so the command and the program stay
        // executable in the tree.
        fs::copy_file(std::string(ZQ_BUILD_DIR) + "/packaging/zqgraph", tree_ / "bin/zqgraph");
        fs::copy_file(ZQ_PROGRAM, tree_ / "lib/zqgraph/zqgraph");
        for (const std::string& name : kShipped) {
            fs::copy_file(std::string(ZQ_DATA_DIR) + "/" + name,
                          tree_ / "lib/zqgraph/shipped" / name);
        }
    }

    TemporaryFolder tree_;
    TemporaryFolder user_;
};

TEST_F(InstalledCommandAsAUser, AFolderItMayNotWriteIsReportedAndLeftAsItIs) {
    const fs::path xdg = user_ / "data-home";
    struct Case {
        const char* what;
        fs::path readOnly;
        std::string err;
    };
    const std::string data = (xdg / "zqgraph").string();
    // In the first case the folder exists and the first copy into it fails; in the second only the
    // data home exists, so making the folder is what fails.
    const std::vector<Case> cases = {
        {"the data folder", xdg / "zqgraph",
         "zqgraph: cannot copy ZQCAL.DAT into " + data + ": Permission denied\n"},
        {"the data home", xdg, "zqgraph: cannot make the folder " + data + ": Permission denied\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(c.readOnly);
        // Read and execute still let the folder be listed and entered, so Snapshot can look
        // inside, but no entry can be created in it.
        fs::permissions(c.readOnly, fs::perms::owner_read | fs::perms::owner_exec);
        const auto before = Snapshot(user_.Path());
        const CommandResult result = RunShellCommand(
            "cd " + ShellQuoted(user_.String()) + " && env -u ZQ_DIR HOME=" +
            ShellQuoted(user_.String()) + " XDG_DATA_HOME=" + ShellQuoted(xdg.string()) +
            " ZQ_HOST=headless ZQ_KEYS=H " + ShellQuoted((tree_ / "bin/zqgraph").string()));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(Snapshot(user_.Path()), before);
        // Write permission comes back so that the contents can be deleted. Removing the data home
        // matters for the second case, which needs it to exist without the zqgraph folder the
        // first case made.
        fs::permissions(c.readOnly, fs::perms::owner_all);
        fs::remove_all(xdg);
    }
}

}  // namespace

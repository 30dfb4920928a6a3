// The file menu's options: create, delete, rename, load, main menu and quit,
// with the files they leave in the folder and the failures that end the
// program.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "storage/file_list.hpp"
#include "files/file_menu.hpp"
#include "files/file_menu_session.hpp"
#include "files/file_size_limit.hpp"
#include "storage/function_files.hpp"
#include "host/headless_host.hpp"
#include "platform/halt.hpp"
#include "platform/machine.hpp"
#include "platform/text_console.hpp"

namespace {

using testing_support::FileHighlight;
using testing_support::FileMenuFolder;
using testing_support::HoldsStandardSet;
using testing_support::ScreenShows;
using testing_support::SessionResult;
using testing_support::Showing;
using testing_support::ShowsFileMenu;
using testing_support::ShowsNamePrompt;
using testing_support::TextAt;

using Bytes = std::vector<std::uint8_t>;

// Plays key scripts against a folder holding two function files of different random content, then
// checks the exit code, the error report, the snapshots and the bytes left on disk. Where the
// folder has to change under a running program, RunActing makes the change at the first wait on
// the file menu, after the list has been read. Failure cases expect the program to stop with a
// run-time error and leave the files as they were. The last group calls FileMenu directly to
// compare the set in memory. Expected lines may have at most 80 characters.
std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// GTEST_SKIP returns from the function it stands in, so this is a macro to be expanded in the test
// body itself; from a helper function only the helper would return and the test would go on.
#define SKIP_AS_ROOT() \
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores permission bits"

class FileOperations : public FileMenuFolder {
protected:
    // The two seeds give DEFAULT and MY_1 different bytes, so a check on a copy also tells which
    // file it was made from. STANDARD.ZQN is not written here because the program writes it at
    // start-up.
    void SetUp() override {
        FileMenuFolder::SetUp();
        defaultBytes_ = MakeFunctionFile("DEFAULT.ZQN", 11);
        myBytes_ = MakeFunctionFile("MY_1.ZQN", 12);
    }

    // The function files in the folder, and nothing else but the shipped ones.
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            const std::string name = entry.path().filename().string();
            // Any name other than these three is kept, so a temporary file left behind by a save
            // would show up in the comparisons.
            if (name != "ZQCAL.DAT" && name != "ZQ_INTRO.TXT" && name != "ZQ_INSTR.TXT") {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The J label of the last main menu shown.
    static std::string SaveLabelShown(const SessionResult& result) {
        // The result is null when no main menu was shown; the marker text then makes the
        // comparison fail with a readable message instead of reading through a null pointer.
        const host::Snapshot* menu = testing_support::LastShowing(result, "MAIN MENU");
        return menu == nullptr ? "<no main menu>" : TextAt(*menu, 8, 39, 36);
    }

    static std::vector<host::Snapshot> Menus(const SessionResult& result) {
        return Showing(result, ShowsFileMenu);
    }

    // The contents before the program starts, against which files are later checked for being
    // copied or left alone.
    Bytes defaultBytes_, myBytes_;
};

// The menu lists DEFAULT, MY_1 and STANDARD; <Right> highlights MY_1.

TEST_F(FileOperations, QuitEndsTheProgramWithoutTheMainMenuAndSavesNothing) {
    const auto result = Run("i<Right>6");
    EXPECT_EQ(result.exitCode, 0);
    // 0 also stands for no file menu found. That works because the main menu comes before the file
    // menu, so a real file menu is never the first snapshot.
    std::size_t lastMenu = 0;
    for (std::size_t i = 0; i < result.snapshots.size(); ++i) {
        if (ShowsFileMenu(result.snapshots[i])) lastMenu = i;
    }
    ASSERT_GT(lastMenu, 0u);
    // Only the snapshots after the last file menu count, since the main menu was properly on the
    // screen before i was pressed.
    for (std::size_t i = lastMenu + 1; i < result.snapshots.size(); ++i) {
        for (const std::string& line : result.snapshots[i].textLines) {
            EXPECT_EQ(line.find("MAIN MENU"), std::string::npos);
        }
    }
    const host::Snapshot& end = result.Last();
    ASSERT_TRUE(end.textMode);
    for (int line = 1; line <= 25; ++line) {
        EXPECT_EQ(end.textLines[line - 1], Padded(""));
        // Attributes are written foreground digit first, as in F1 for white on blue, so 70 is
        // light grey on black: the program's blue has been cleared away.
        EXPECT_TRUE(testing_support::SpanHasAttribute(end, line, 1, 80, "70"));
    }
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), defaultBytes_);
    EXPECT_EQ(ReadBytes("MY_1.ZQN"), myBytes_);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"DEFAULT.ZQN", "MY_1.ZQN", "STANDARD.ZQN"}));
}

class LoadOption : public FileOperations, public ::testing::WithParamInterface<const char*> {};

// The final i opens the file menu again, to show that the bar starts on the loaded file and not on
// DEFAULT. The script then runs out while the program still waits for a key, which ends the
// session with exit code 3.
TEST_P(LoadOption, MakesTheHighlightedFileCurrentAndTheMenuReopensOnIt) {
    const auto result = Run(std::string("i<Right>") + GetParam() + "i");
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(SaveLabelShown(result), "Save (File: MY_1.ZQN) ............ J");
    const auto menus = Menus(result);
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(FileHighlight(menus.back()).name, "MY_1");
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"DEFAULT.ZQN", "MY_1.ZQN", "STANDARD.ZQN"}));
}

// The third key is written with angle brackets, which a test name may not contain, so it is named
// Enter; the others become Option4 and Option5.
INSTANTIATE_TEST_SUITE_P(Keys, LoadOption, ::testing::Values("4", "5", "<Enter>"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 2 ? "Enter" : "Option") +
                                    (info.index == 2 ? "" : info.param);
                         });

// The keys highlight MY_1, create NEW from it, return to the main menu with 5 and leave with h.
// The copy must therefore hold MY_1's bytes, not those of DEFAULT, which was current when the menu
// opened.
TEST_F(FileOperations, CreateCopiesTheHighlightedFileUnderTheNewNameWhichBecomesCurrent) {
    const auto result = Run("i<Right>1new<Enter>5h");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(ReadBytes("NEW.ZQN"), myBytes_);
    EXPECT_EQ(ReadBytes("MY_1.ZQN"), myBytes_);
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), defaultBytes_);
    // The menu after the create, waiting for the 5.
    const auto menus = Menus(result);
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(menus.back().textLines[2],
              Padded("      DEFAULT     MY_1        NEW         STANDARD  "));
    const auto bar = FileHighlight(menus.back());
    EXPECT_EQ(bar.name, "NEW");
    // Names stand 12 columns apart from column 7, so the third entry starts at 7 + 2 * 12 = 31.
    EXPECT_EQ(bar.column, 31);
    EXPECT_EQ(bar.width, 11);
    EXPECT_EQ(SaveLabelShown(result), "Save (File: NEW.ZQN) ............. J");
}

struct OverwriteCase {
    const char* typed;
    const char* fileName;
    const char* listed;
};

class CreateOver : public FileOperations, public ::testing::WithParamInterface<OverwriteCase> {};

// MY_1 is highlighted and the name of an existing file is typed. The target must end up with
// MY_1's bytes, and the folder must hold the same three names as before.
TEST_P(CreateOver, AnExistingFileIsReplacedWithoutAWarning) {
    const OverwriteCase& c = GetParam();
    const auto result = Run(std::string("i<Right>1") + c.typed + "<Enter>6");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(ReadBytes(c.fileName), myBytes_);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"DEFAULT.ZQN", "MY_1.ZQN", "STANDARD.ZQN"}));
    const auto menus = Menus(result);
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(FileHighlight(menus.back()).name, c.listed);
    // No question between the name and the redrawn menu.
    EXPECT_EQ(Showing(result, ShowsNamePrompt).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Names, CreateOver,
                         ::testing::Values(OverwriteCase{"default", "DEFAULT.ZQN", "DEFAULT"},
                                           OverwriteCase{"STANDARD", "STANDARD.ZQN", "STANDARD"}),
                         [](const ::testing::TestParamInfo<OverwriteCase>& info) {
                             return std::string(info.param.listed);
                         });

// The first 2 falls on DEFAULT and changes nothing. <Right>2 then deletes MY_1, after which <Left>
// has nowhere to go from DEFAULT and the last 2 again does nothing.
TEST_F(FileOperations, DeletingDefaultDoesNothingAndTheSameMenuComesBack) {
    const auto result = Run("i2<Right>2<Left>2");
    // The menu before the first 2 and the one after it.
    const auto menus = Menus(result);
    ASSERT_GE(menus.size(), 2u);
    EXPECT_EQ(menus[1].textLines, menus[0].textLines);
    // The text alone would not show a moved highlight bar, so the attributes are compared too.
    EXPECT_EQ(menus[1].attributeLines, menus[0].attributeLines);
    EXPECT_EQ(menus[1].cursorRow, menus[0].cursorRow);
    EXPECT_EQ(menus[1].cursorColumn, menus[0].cursorColumn);
    // The delete from MY_1 rebuilt the list: DEFAULT current again.
    EXPECT_EQ(FileHighlight(menus.back()).name, "DEFAULT");
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), defaultBytes_);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"DEFAULT.ZQN", "STANDARD.ZQN"}));
}

// Start-up has already written the standard set to STANDARD.ZQN, so without the copy of MY_1 over
// it a missing rewrite would go unnoticed. The create leaves the bar on STANDARD, the third entry,
// and <Left> takes it back to MY_1.
TEST_F(FileOperations, DeletingAFileRewritesStandardAndMakesDefaultCurrent) {
    // First STANDARD.ZQN becomes a copy of MY_1, then MY_1 is deleted.
    const auto result = Run("i<Right>1standard<Enter><Left>2");
    ASSERT_EQ(result.exitCode, 3);
    EXPECT_FALSE(Exists("MY_1.ZQN"));
    EXPECT_TRUE(HoldsStandardSet(ReadBytes("STANDARD.ZQN")));
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), defaultBytes_);
    const auto menus = Menus(result);
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(menus.back().textLines[2], Padded("      DEFAULT     STANDARD  "));
    EXPECT_EQ(FileHighlight(menus.back()).name, "DEFAULT");
}

// <Right><Right> reaches STANDARD, 2 deletes it, 5 goes to the main menu and h quits. No second
// start-up comes between the delete and the checks, so the file found there was written by the
// delete itself.
TEST_F(FileOperations, DeletingStandardWritesItAgainAtOnce) {
    WriteBytes("STANDARD.ZQN", myBytes_);  // rewritten at start-up anyway
    const auto result = Run("i<Right><Right>25h");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(HoldsStandardSet(ReadBytes("STANDARD.ZQN")));
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"DEFAULT.ZQN", "MY_1.ZQN", "STANDARD.ZQN"}));
    EXPECT_EQ(SaveLabelShown(result), "Save (File: DEFAULT.ZQN) ......... J");
}

// DEFAULT.ZQN vanishes once the menu is up, then <Right>2 deletes MY_1. The delete makes DEFAULT
// current and finds no file for it, so a new one is written with the standard set, not with the
// random bytes it held before.
TEST_F(FileOperations, ADefaultThatHasGoneIsMadeAgainWithTheStandardSetByADelete) {
    const auto result = RunActing("i<Right>26", [this] { Remove("DEFAULT.ZQN"); });
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(HoldsStandardSet(ReadBytes("DEFAULT.ZQN")));
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"DEFAULT.ZQN", "STANDARD.ZQN"}));
}

// After the create the bar is on STANDARD, so two <Left> keys bring it to DEFAULT. Renaming
// DEFAULT only adds X as a copy, and the list grows to four names.
TEST_F(FileOperations, RenamingDefaultCopiesItAndKeepsDefaultAndStandard) {
    // STANDARD.ZQN first becomes a copy of MY_1: only a delete restores it.
    const auto result = Run("i<Right>1standard<Enter><Left><Left>3x<Enter>5h");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(ReadBytes("X.ZQN"), defaultBytes_);
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), defaultBytes_);
    // Still the copy of MY_1: this path deletes nothing, so the standard set is not written again.
    EXPECT_EQ(ReadBytes("STANDARD.ZQN"), myBytes_);
    const auto menus = Menus(result);
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(menus.back().textLines[2],
              Padded("      DEFAULT     MY_1        STANDARD    X         "));
    EXPECT_EQ(FileHighlight(menus.back()).name, "X");
    EXPECT_EQ(SaveLabelShown(result), "Save (File: X.ZQN) ............... J");
}

// One <Left> from STANDARD reaches MY_1. Unlike a rename of DEFAULT, this one removes the old
// name, and the removal brings the standard set back into STANDARD.ZQN.
TEST_F(FileOperations, RenamingAnotherFileMovesItRewritesStandardAndMakesTheNewNameCurrent) {
    const auto result = Run("i<Right>1standard<Enter><Left>3y<Enter>5h");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(Exists("MY_1.ZQN"));
    EXPECT_EQ(ReadBytes("Y.ZQN"), myBytes_);
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), defaultBytes_);
    EXPECT_TRUE(HoldsStandardSet(ReadBytes("STANDARD.ZQN")));
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"DEFAULT.ZQN", "STANDARD.ZQN", "Y.ZQN"}));
    const auto menus = Menus(result);
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(menus.back().textLines[2], Padded("      DEFAULT     STANDARD    Y         "));
    EXPECT_EQ(FileHighlight(menus.back()).name, "Y");
    EXPECT_EQ(SaveLabelShown(result), "Save (File: Y.ZQN) ............... J");
}

// The target name is STANDARD itself. Rewriting the standard set after the move, as a rename to
// another name does, would destroy the set just moved, so the file must still hold MY_1's bytes
// when the session ends.
TEST_F(FileOperations, ASetRenamedToStandardStaysThereUntilTheNextStart) {
    const auto result = Run("i<Right>3standard<Enter>5h");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(Exists("MY_1.ZQN"));
    EXPECT_EQ(ReadBytes("STANDARD.ZQN"), myBytes_);
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), defaultBytes_);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"DEFAULT.ZQN", "STANDARD.ZQN"}));
    const auto menus = Menus(result);
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(menus.back().textLines[2], Padded("      DEFAULT     STANDARD  "));
    EXPECT_EQ(FileHighlight(menus.back()).name, "STANDARD");
    EXPECT_EQ(SaveLabelShown(result), "Save (File: STANDARD.ZQN) ........ J");
    // As for a set created under that name, the next start-up restores it.
    EXPECT_EQ(Run("h").exitCode, 0);
    EXPECT_TRUE(HoldsStandardSet(ReadBytes("STANDARD.ZQN")));
}

class RenameToItsOwnName : public FileOperations,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(RenameToItsOwnName, ChangesNoFile) {
    // Every save makes a new file, so an unchanged inode is an unwritten file.
    std::map<std::string, ino_t> before;
    // Maps each function file to its inode number. A file that cannot be examined is left out,
    // which the later check for three entries would catch.
    auto inodes = [this] {
        std::map<std::string, ino_t> found;
        for (const std::string& name : FolderNames()) {
            struct stat info {};
            if (::stat(name.c_str(), &info) == 0) found[name] = info.st_ino;
        }
        return found;
    };
    // The inodes are taken at the first file menu and not before the run, because start-up saves
    // STANDARD.ZQN and so gives it a new inode of its own.
    const auto result = RunActing(std::string("i<Right>3") + GetParam() + "<Enter>6",
                                  [&] { before = inodes(); });
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(inodes(), before);
    EXPECT_EQ(before.size(), 3u);
    EXPECT_EQ(ReadBytes("MY_1.ZQN"), myBytes_);
    const auto menus = Menus(result);
    ASSERT_FALSE(menus.empty());
    // The first menu has the bar on DEFAULT and the last has it on MY_1; only the colours differ,
    // so the text must be equal.
    EXPECT_EQ(menus.back().textLines, menus.front().textLines);
    EXPECT_EQ(FileHighlight(menus.back()).name, "MY_1");
}

INSTANTIATE_TEST_SUITE_P(Names, RenameToItsOwnName, ::testing::Values("my_1", "MY_1"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return info.index == 0 ? std::string("Small")
                                                    : std::string("Capitals");
                         });

// LATE.ZQN is made at the first wait. Going to the main menu and back with 5 and i does not read
// the folder again, nor does the 2 on DEFAULT, which deletes nothing. Creating COPY rebuilds the
// list, and LATE appears with it.
TEST_F(FileOperations, AFileAddedMeanwhileIsListedOnlyAfterTheNextChange) {
    const auto result = RunActing("i5i21copy<Enter>6",
                                  [this] { MakeFunctionFile("LATE.ZQN", 13); });
    EXPECT_EQ(result.exitCode, 0);
    // Waiting for 5, for 2, for 1 and for 6.
    const auto menus = Menus(result);
    ASSERT_EQ(menus.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(menus[i].textLines[2], Padded("      DEFAULT     MY_1        STANDARD  ")) << i;
    }
    EXPECT_EQ(menus[3].textLines[2],
              Padded("      COPY        DEFAULT     LATE        MY_1        STANDARD  "));
}

// Failures: each ends the program with the run-time error report and code.
struct FailureCase {
    const char* name;
    const char* keys;
    int exitCode;
    // Tells a failure on the highlighted file, which comes before a name is asked for, from one on
    // the typed target, which comes after.
    bool namePromptShown;
    friend std::ostream& operator<<(std::ostream& out, const FailureCase& c) {
        return out << c.name;
    }
};

class ChosenFileFailure : public FileOperations, public ::testing::WithParamInterface<FailureCase> {
protected:
    // Listed between DEFAULT and MY_1, so <Right> highlights it.
    void SetUp() override {
        FileOperations::SetUp();
        // A link to a missing target is still a directory entry, so the menu lists it, but opening
        // it finds no file: run-time error 2.
        std::filesystem::create_symlink("NOWHERE", Path("GONE.ZQN"));
        // Too few bytes for a whole function set, so reading it ends with run-time error 100.
        WriteBytes("SHORT.ZQN", Bytes(2084, 0x81));
        std::filesystem::create_directory(Path("FOLDER.ZQN"));
    }
};

TEST_P(ChosenFileFailure, EndsWithTheRunTimeErrorReport) {
    const FailureCase& c = GetParam();
    const auto result = Run(c.keys);
    EXPECT_EQ(result.exitCode, c.exitCode);
    // The text stops after "at " because what follows, the operation and file name, differs from
    // case to case.
    const std::string report = "Runtime error " + std::to_string(c.exitCode) + " at ";
    EXPECT_NE(result.errorOutput.find(report), std::string::npos) << result.errorOutput;
    // Written where the cursor stood, so it may wrap.
    EXPECT_TRUE(ScreenShows(result.Last(), report));
    EXPECT_EQ(!Showing(result, ShowsNamePrompt).empty(), c.namePromptShown);
    // Nothing was deleted or written over.
    EXPECT_TRUE(std::filesystem::is_symlink(Path("GONE.ZQN")));
    EXPECT_EQ(ReadBytes("SHORT.ZQN").size(), 2084u);
    // An attempt to replace or erase the target must not have removed the folder.
    EXPECT_TRUE(std::filesystem::is_directory(Path("FOLDER.ZQN")));
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), defaultBytes_);
    EXPECT_EQ(ReadBytes("MY_1.ZQN"), myBytes_);
}

// The list: DEFAULT FOLDER GONE MY_1 SHORT STANDARD.
INSTANTIATE_TEST_SUITE_P(
    Files, ChosenFileFailure,
    ::testing::Values(FailureCase{"GoneCreate", "i<Right><Right>1", 2, false},
                      FailureCase{"GoneDelete", "i<Right><Right>2", 2, false},
                      FailureCase{"GoneRename", "i<Right><Right>3", 2, false},
                      FailureCase{"GoneLoad", "i<Right><Right>4", 2, false},
                      FailureCase{"GoneMainMenu", "i<Right><Right>5", 2, false},
                      FailureCase{"GoneEnter", "i<Right><Right><Enter>", 2, false},
                      FailureCase{"ShortCreate", "i<Right><Right><Right><Right>1", 100, false},
                      FailureCase{"ShortRename", "i<Right><Right><Right><Right>3", 100, false},
                      FailureCase{"ShortLoad", "i<Right><Right><Right><Right>4", 100, false},
                      FailureCase{"ShortMainMenu", "i<Right><Right><Right><Right>5", 100, false},
                      FailureCase{"ShortEnter", "i<Right><Right><Right><Right><Enter>", 100, false},
                      FailureCase{"FolderLoad", "i<Right>4", 5, false},
                      FailureCase{"FolderDelete", "i<Right>2", 5, false},
                      FailureCase{"CreateOverAFolder", "i1folder<Enter>", 5, true},
                      FailureCase{"RenameOntoAFolder", "i<Right><Right><Right>3folder<Enter>", 5,
                                  true}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A FIFO or a device under a function file's name is refused like a folder,
// at once, whichever option reaches it.
class NotARegularFile : public FileOperations, public ::testing::WithParamInterface<FailureCase> {
protected:
    // The list: DEFAULT MY_1 PIPE STANDARD ZERO.
    void SetUp() override {
        FileOperations::SetUp();
        // Opening a FIFO for reading normally blocks until a writer comes, so a program that did
        // not check the file type first would hang here instead of ending with error 5.
        ASSERT_EQ(::mkfifo(Path("PIPE.ZQN").c_str(), 0644), 0);
        // The device delivers zero bytes without end, so a plain read would get a full record and
        // take it for a function set.
        std::filesystem::create_symlink("/dev/zero", Path("ZERO.ZQN"));
    }
};

TEST_P(NotARegularFile, EndsWithAccessDeniedAndLeavesIt) {
    const FailureCase& c = GetParam();
    const auto result = Run(c.keys);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_NE(result.errorOutput.find("Runtime error 5 at "), std::string::npos)
        << result.errorOutput;
    EXPECT_EQ(!Showing(result, ShowsNamePrompt).empty(), c.namePromptShown);
    struct stat info {};
    // lstat looks at the entry itself and does not open it, so the check cannot block on the FIFO.
    ASSERT_EQ(::lstat(Path("PIPE.ZQN").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(std::filesystem::read_symlink(Path("ZERO.ZQN")), "/dev/zero");
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), defaultBytes_);
    EXPECT_EQ(ReadBytes("MY_1.ZQN"), myBytes_);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"DEFAULT.ZQN", "MY_1.ZQN", "PIPE.ZQN",
                                                       "STANDARD.ZQN", "ZERO.ZQN"}));
}

// From DEFAULT, two <Right> keys reach PIPE and four reach ZERO. The last two cases start from a
// good file and meet the FIFO or device only as the typed target, after the name prompt.
INSTANTIATE_TEST_SUITE_P(
    Files, NotARegularFile,
    ::testing::Values(FailureCase{"FifoLoad", "i<Right><Right>4", 5, false},
                      FailureCase{"FifoCreate", "i<Right><Right>1", 5, false},
                      FailureCase{"FifoDelete", "i<Right><Right>2", 5, false},
                      FailureCase{"DeviceEnter", "i<Right><Right><Right><Right><Enter>", 5, false},
                      FailureCase{"DeviceRename", "i<Right><Right><Right><Right>3", 5, false},
                      FailureCase{"DeviceDelete", "i<Right><Right><Right><Right>2", 5, false},
                      FailureCase{"CreateOverAFifo", "i1pipe<Enter>", 5, true},
                      FailureCase{"RenameOntoADevice", "i<Right>3zero<Enter>", 5, true}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// More function files than the list holds: the current file is always
// listed, so every save goes to a name the menu shows.
class ManyFiles : public FileOperations {
protected:
    void SetUp() override {
        FileOperations::SetUp();
        // A100 to A199 all sort before DEFAULT and are more than the 96 entries of the list.
        // Filled in name order alone, the list would have no room for DEFAULT or for the names
        // created later. The files stay empty because none of them is ever loaded.
        for (int i = 0; i < 100; ++i) WriteBytes("A" + std::to_string(100 + i) + ".ZQN", {});
    }
};

TEST_F(ManyFiles, DefaultAndEachNewCurrentFileAreListedAndSavedUnderTheirNames) {
    // J on DEFAULT; a copy of DEFAULT created as ZZ, loaded and saved; ZZ
    // renamed to ZY, loaded and saved.
    const auto result = Run("ji1zz<Enter>5ji3zy<Enter>5jh");
    EXPECT_EQ(result.exitCode, 0);
    const auto menus = Menus(result);
    // The four menus wait for the 1, the 5 after the create, the 3, and the 5 after the rename,
    // which gives DEFAULT, ZZ, ZZ and ZY as current files.
    ASSERT_EQ(menus.size(), 4u);
    for (const auto& [menu, name] :
         {std::pair{0, "DEFAULT"}, std::pair{1, "ZZ"}, std::pair{2, "ZZ"}, std::pair{3, "ZY"}}) {
        // Rows start at textLines[2], so the sixteenth is at 2 + 15 = 17; its first name begins at
        // offset 6.
        EXPECT_EQ(FileHighlight(menus[menu]).name, name) << menu;
        // A full list: its sixteenth row holds names too.
        EXPECT_NE(menus[menu].textLines[17].substr(6, 10), std::string(10, ' ')) << menu;
    }
    std::vector<std::string> labels;
    // Showing takes a plain function pointer, to which this lambda converts only because it
    // captures nothing.
    for (const auto& snapshot : Showing(result, [](const host::Snapshot& s) {
             return s.textMode && s.textLines[1].find("MAIN MENU") != std::string::npos;
         })) {
        labels.push_back(TextAt(snapshot, 8, 39, 36));
    }
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), "Save (File: DEFAULT.ZQN) ......... J");
    EXPECT_EQ(labels.back(), "Save (File: ZY.ZQN) .............. J");
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), defaultBytes_);
    // ZZ was copied from DEFAULT and then renamed, so the same bytes have passed through both new
    // names.
    EXPECT_EQ(ReadBytes("ZY.ZQN"), defaultBytes_);
    EXPECT_FALSE(Exists("ZZ.ZQN"));
    // A save through a blank list entry would make a file whose name is the extension alone.
    EXPECT_FALSE(Exists(".ZQN"));
}

TEST_F(FileOperations, WithoutAListedCurrentFileNothingIsSaved) {
    storage::FileList list;
    storage::ClearFileList(list);
    list[1] = "DEFAULT   ";
    model::FunctionSet set{};
    model::SetStandardValues(set);
    const auto before = FolderNames();
    // Entry 1 is the only one with a name. 2 and 96 are blank entries within the list, while 0, 97
    // and -1 lie outside its range of 1 to 96; none of them may lead to a file.
    for (const std::int16_t index : {0, 2, 96, 97, -1}) {
        storage::SaveCurrentFile(set, list, index);
        EXPECT_EQ(FolderNames(), before) << index;
    }
}

class DeletedMeanwhile : public FileOperations,
                         public ::testing::WithParamInterface<const char*> {};

// The list still names MY_1 after the file is gone, so the bar can reach it and the error comes
// only when an option uses the file. A missing MY_1 is not made again, as DEFAULT is.
TEST_P(DeletedMeanwhile, ChoosingTheFileEndsWithRunTimeError2) {
    const auto result = RunActing(std::string("i<Right>") + GetParam(),
                                  [this] { Remove("MY_1.ZQN"); });
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.errorOutput.find("Runtime error 2 at "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Keys, DeletedMeanwhile, ::testing::Values("2", "4", "5", "<Enter>"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return "Case" + std::to_string(info.index);
                         });

TEST_F(FileOperations, AnUnreadableFileEndsWithAccessDenied) {
    SKIP_AS_ROOT();
    std::filesystem::permissions(Path("MY_1.ZQN"), std::filesystem::perms::none);
    const auto result = Run("i<Right>4");
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_NE(result.errorOutput.find("Runtime error 5 at "), std::string::npos);
}

// On POSIX systems erasing a file needs write permission on its folder, not on the file, so the
// system alone would allow this. The program itself has to refuse a file marked read-only.
TEST_F(FileOperations, DeletingAWriteProtectedFileEndsWithAccessDeniedAndKeepsIt) {
    SKIP_AS_ROOT();
    std::filesystem::permissions(Path("MY_1.ZQN"), std::filesystem::perms(0444));
    const auto result = Run("i<Right>2");
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_NE(result.errorOutput.find("Runtime error 5 at erase MY_1.ZQN."), std::string::npos)
        << result.errorOutput;
    EXPECT_EQ(ReadBytes("MY_1.ZQN"), myBytes_);
}

// A save that fails leaves the previous file whole and no other file.

TEST_F(FileOperations, ASaveCutShortByAFullDiskLeavesTheOldFile) {
    // The limit is held in an optional so that it can begin inside the action, after start-up has
    // saved STANDARD.ZQN; set any earlier, it would make that save fail instead.
    std::optional<testing_support::FileSizeLimit> limit;
    const auto result = RunActing("i<Right>1default<Enter>", [&] { limit.emplace(1000); });
    // Lifted before the checks, so that it no longer applies to anything the test process writes.
    limit.reset();
    EXPECT_EQ(result.exitCode, 101);
    EXPECT_NE(result.errorOutput.find("Runtime error 101 at write DEFAULT.ZQN."), std::string::npos)
        << result.errorOutput;
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), defaultBytes_);
    // No fourth name: the partly written new file has been removed as well.
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"DEFAULT.ZQN", "MY_1.ZQN", "STANDARD.ZQN"}));
}

// The main menu's j saves to DEFAULT, the current file. A save puts a new file in place of the old
// one, which the old file's mode would not prevent by itself, so the refusal depends on a check of
// that mode.
TEST_F(FileOperations, SavingIntoAWriteProtectedFileIsRefusedAndLeavesIt) {
    SKIP_AS_ROOT();
    std::filesystem::permissions(Path("DEFAULT.ZQN"), std::filesystem::perms(0444));
    const auto result = Run("j");
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_NE(result.errorOutput.find("Runtime error 5 at "), std::string::npos);
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), defaultBytes_);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"DEFAULT.ZQN", "MY_1.ZQN", "STANDARD.ZQN"}));
}

TEST_F(FileOperations, SavingIntoAWriteProtectedFolderIsRefusedAndLeavesTheOldFile) {
    SKIP_AS_ROOT();
    // Written before the folder is protected, and with its own seed, so that the old contents can
    // be recognised after the failed save.
    const Bytes oldStandard = MakeFunctionFile("STANDARD.ZQN", 14);
    std::filesystem::permissions(Path(""), std::filesystem::perms(0555));
    const auto result = Run("h");
    // Permissions are restored ahead of the checks, so that even a failed one leaves a folder
    // whose files can be removed.
    std::filesystem::permissions(Path(""), std::filesystem::perms(0755));
    // The start-up save of the standard set is the first to fail.
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_NE(result.errorOutput.find("Runtime error 5 at create STANDARD.ZQN."), std::string::npos)
        << result.errorOutput;
    EXPECT_EQ(ReadBytes("STANDARD.ZQN"), oldStandard);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"DEFAULT.ZQN", "MY_1.ZQN", "STANDARD.ZQN"}));
}

// The set in memory after the file menu, which no screen of the program
// shows yet: FileMenu run on the start-up state with an edited set.
struct MemoryCase {
    const char* keys;
    const char* loadedFrom;  // null: the edited set is kept
    bool quits;              // the menu says Quit comes next
    const char* currentFile;
    friend std::ostream& operator<<(std::ostream& out, const MemoryCase& c) {
        return out << c.keys;
    }
};

class SetInMemory : public FileOperations, public ::testing::WithParamInterface<MemoryCase> {};

// FileMenu gets a session whose set in memory differs from every file, so the bytes found
// afterwards show whether an option loaded something and from where. The machine and text mode are
// started by hand because RunProgram is not used here.
TEST_P(SetInMemory, IsTheFileTheOptionLoadedOrTheEditsWhenNothingWasLoaded) {
    const MemoryCase& c = GetParam();
    host::HeadlessOptions options;
    options.script = host::ParseKeyScript(c.keys).groups;
    host::HeadlessHost headless(options);
    platform::StartMachine(headless);
    platform::TextMode80x25();
    storage::Session session;
    // References into the session, so the edits made through them below are what FileMenu sees,
    // and its changes can be read back the same way.
    model::FunctionSet& set = session.functionSet;
    storage::FileList& list = session.fileList;
    std::int16_t& index = session.fileIndex;
    storage::SavedSet& saved = session.saved;
    storage::SetUpFunctionSet(set, list, index);
    // Recorded before the edits replace the set, so the session starts with unsaved edits relative
    // to DEFAULT.ZQN.
    saved = storage::SavedAs("DEFAULT.ZQN", set);
    const auto edits = testing_support::RandomArray<model::kFunctionSetSize>(15);
    set = model::DecodeFunctionSet(edits);
    storage::Next next = storage::Next::MainMenu;
    int exitCode = 0;
    // The program stops by throwing Halt; catching it turns a run-time error in the menu into a
    // failed check on the exit code.
    try {
        next = files::FileMenu(session);
    } catch (const platform::Halt& halt) {
        exitCode = halt.exitCode;
    }
    ASSERT_EQ(exitCode, 0);
    const auto inMemory = model::EncodeFunctionSet(set);
    if (c.loadedFrom == nullptr) {
        EXPECT_EQ(inMemory, edits);
    } else {
        const Bytes file = ReadBytes(c.loadedFrom);
        EXPECT_EQ(Bytes(inMemory.begin(), inMemory.end()), file);
    }
    EXPECT_EQ(next == storage::Next::Quit, c.quits);
    EXPECT_EQ(storage::FileNameOf(list[index]), c.currentFile);
    // Edits still in memory stay unsaved; a set just loaded or written is not.
    EXPECT_EQ(storage::HasUnsavedEdits(set, saved), c.loadedFrom == nullptr);
    if (c.loadedFrom == nullptr) {
        // Moving the bar to MY_1 and quitting changes the current file but not the record of what
        // was last saved.
        EXPECT_EQ(saved.fileName, "DEFAULT.ZQN");
    }
}

// The set in memory need not come from the current file: creating C leaves MY_1's set loaded, and
// renaming MY_1 to Y leaves DEFAULT's. In the last case the 2 falls on DEFAULT, deletes nothing
// and loads nothing, so the edits survive.
INSTANTIATE_TEST_SUITE_P(
    Options, SetInMemory,
    ::testing::Values(MemoryCase{"<Right>4", "MY_1.ZQN", false, "MY_1.ZQN"},
                      MemoryCase{"<Right>5", "MY_1.ZQN", false, "MY_1.ZQN"},
                      MemoryCase{"<Right><Enter>", "MY_1.ZQN", false, "MY_1.ZQN"},
                      MemoryCase{"<Right>6", nullptr, true, "MY_1.ZQN"},
                      MemoryCase{"<Right>1c<Enter>6", "MY_1.ZQN", true, "C.ZQN"},
                      MemoryCase{"<Right>26", "DEFAULT.ZQN", true, "DEFAULT.ZQN"},
                      MemoryCase{"<Right>3y<Enter>6", "DEFAULT.ZQN", true, "Y.ZQN"},
                      MemoryCase{"3x<Enter>6", "DEFAULT.ZQN", true, "X.ZQN"},
                      MemoryCase{"26", nullptr, true, "DEFAULT.ZQN"}));

}  // namespace

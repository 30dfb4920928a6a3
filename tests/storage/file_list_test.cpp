// The list of function files: which names it holds, their order, lookups.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "storage/file_list.hpp"
#include "support/program_session.hpp"

namespace {

using storage::FileList;

// The base fixture makes a fresh temporary folder the current one, so a file touched here is one
// the rebuilt list can find. The shipped files copied there are .DAT and .TXT, so they never show
// among the expected names.
class FileListFolder : public testing_support::ProgramFolder {
protected:
    void Touch(const std::string& name) { WriteText(name, ""); }

    // Rebuilds the list with DEFAULT as the current file and reads it from entry 1, since entry 0
    // holds no file. Reading stops at the first end marker, so a name sorted behind one is left
    // out.
    std::vector<std::string> Listed() {
        FileList list;
        std::int16_t index = 0;
        storage::RebuildFileList("DEFAULT", list, index);
        std::vector<std::string> names;
        for (int i = 1; i <= storage::kFileListCapacity && list[i] != storage::kEndMarker; ++i) {
            names.push_back(list[i]);
        }
        return names;
    }
};

// Names are filled up to ten characters before they are compared. That puts "AB" ahead of "ABC",
// as a space sorts before C, and "A1" ahead of "AB", as 1 sorts before B.
TEST_F(FileListFolder, NamesArePaddedAndSortedWithSpacesBeforeDigitsAndLetters) {
    for (const char* name :
         {"STANDARD.ZQN", "MY_1.ZQN", "DEFAULT.ZQN", "ABC.ZQN", "AB.ZQN", "A1.ZQN"}) {
        Touch(name);
    }
    EXPECT_EQ(Listed(), (std::vector<std::string>{"A1        ", "AB        ", "ABC       ",
                                                  "DEFAULT   ", "MY_1      ", "STANDARD  "}));
}

// Each name but the first breaks one rule or more: TOOLONGNAME has 11 characters where an entry
// holds ten, and others have a lower-case extension, a second dot, a space, control characters or
// bytes outside ASCII.
TEST_F(FileListFolder, OnlyNamesTheProgramCanOpenAgainAreListed) {
    for (const char* name : {"GOOD.ZQN", "good.zqn", "LOWER.zqn", "TOOLONGNAME.ZQN", "A.B.ZQN",
                             "WITH SPACE.ZQN", ".ZQN", "NOEXT", "X.ZQNX", "NEW\nLINE.ZQN",
                             "TAB\t.ZQN", "\xC3\x84RGER.ZQN", "BELL\a.ZQN"}) {
        Touch(name);
    }
    EXPECT_EQ(Listed(), std::vector<std::string>{"GOOD      "});
}

// Names no folder listing gives, but an uploaded file's name may.
TEST(FileList, ANameReachingIntoAnotherFolderIsNotListable) {
    for (const char* name : {"A/B.ZQN", "/B.ZQN", "A/.ZQN", "../X.ZQN"}) {
        EXPECT_FALSE(storage::IsListableFileName(name)) << name;
    }
    // The length is given because a view made from the bare literal would end at the NUL and test
    // only "X".
    EXPECT_FALSE(storage::IsListableFileName(std::string_view("X\0.ZQN", 6))) << "with a NUL";
    // A backslash does not separate folders on this platform, so it counts as part of the name.
    EXPECT_TRUE(storage::IsListableFileName("A\\B.ZQN"));
}

TEST_F(FileListFolder, NamesThatSortAfterCapitalsFallBehindTheEndMarkers) {
    Touch("~TILDE.ZQN");
    Touch("small.ZQN");
    Touch("B.ZQN");
    EXPECT_EQ(Listed(), std::vector<std::string>{"B         "});
}

TEST_F(FileListFolder, ADirectoryWithTheExtensionIsListedToo) {
    std::filesystem::create_directory(Path("FOLDER.ZQN"));
    EXPECT_EQ(Listed(), std::vector<std::string>{"FOLDER    "});
}

TEST_F(FileListFolder, TheListKeepsAtMostNinetySixNames) {
    // Three-digit numbers make name order and number order agree: of F100 to F199 the last four,
    // F196 to F199, are dropped.
    for (int i = 0; i < 100; ++i) Touch("F" + std::to_string(100 + i) + ".ZQN");
    const auto names = Listed();
    ASSERT_EQ(names.size(), 96u);
    EXPECT_EQ(names.front(), "F100      ");
    EXPECT_EQ(names.back(), "F195      ");
}

// With more names than room, DEFAULT, STANDARD and the file about to become
// current are always among those listed, whatever their place in the order;
// the names dropped for them are the last in order.
TEST_F(FileListFolder, AFullListStillHoldsDefaultStandardAndTheCurrentFile) {
    // Together with the four names below, 104 files compete for 96 places.
    for (int i = 0; i < 100; ++i) Touch("A" + std::to_string(100 + i) + ".ZQN");
    for (const char* name : {"DEFAULT.ZQN", "STANDARD.ZQN", "ZZ.ZQN", "~LATE.ZQN"}) Touch(name);
    // ZZ and A199 would both be cut by order alone, while DEFAULT and STANDARD already have their
    // places.
    for (const std::string current : {"DEFAULT", "ZZ", "A199", "STANDARD"}) {
        SCOPED_TRACE(current);
        const bool ownFile = current == "DEFAULT" || current == "STANDARD";
        std::vector<std::string> expected = {"DEFAULT   ", "STANDARD  "};
        if (!ownFile) expected.push_back((current + "          ").substr(0, 10));
        // Of the 96 places two go to DEFAULT and STANDARD, leaving 94 for A100 to A193. A current
        // file of another name takes one more, so the run ends at A192.
        const int room = ownFile ? 94 : 93;
        for (int i = 0; i < room; ++i) expected.push_back("A" + std::to_string(100 + i) + "      ");
        std::sort(expected.begin(), expected.end());
        FileList list;
        std::int16_t index = 0;
        storage::RebuildFileList(current, list, index);
        // Comparing everything after entry 0 also shows that a full list has no end marker in it.
        EXPECT_EQ(std::vector<std::string>(list.begin() + 1, list.end()), expected);
        // Index 0 means not found, so the test stops here rather than look up a name at that
        // entry.
        ASSERT_GT(index, 0);
        EXPECT_EQ(storage::FileNameOf(list[index]), current + ".ZQN");
    }
}

TEST(FileList, FindFileIndexFindsThePaddedNameOrNothing) {
    FileList list;
    storage::ClearFileList(list);
    list[1] = "AB        ";
    list[2] = "DEFAULT   ";
    list[3] = "DEFAULT   ";
    EXPECT_EQ(list[0], " ");
    EXPECT_EQ(storage::FindFileIndex(list, "AB"), 1);
    EXPECT_EQ(storage::FindFileIndex(list, "DEFAULT"), 3);  // the last of equals
    // The start of a name is not a match: "A" is padded to ten characters and differs from "AB
    // ".
    EXPECT_EQ(storage::FindFileIndex(list, "A"), 0);
    EXPECT_EQ(storage::FindFileIndex(list, ""), 0);
}

// Spaces go wherever they stand, so "A B" becomes "AB.ZQN". An entry of twenty characters comes
// back as it is, without the extension.
TEST(FileList, FileNameOfDropsSpacesAndAddsTheExtension) {
    const struct {
        const char* entry;
        const char* name;
    } cases[] = {{"DEFAULT   ", "DEFAULT.ZQN"},
                 {" ", ".ZQN"},
                 {"A B       ", "AB.ZQN"},
                 {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"}};
    for (const auto& c : cases) EXPECT_EQ(storage::FileNameOf(c.entry), c.name);
}

TEST(FileList, SortingMovesEveryNameAheadOfTheMarkers) {
    FileList list;
    storage::ClearFileList(list);
    list[1] = "ZETA      ";
    list[2] = "ALPHA     ";
    list[5] = "MID       ";  // after markers, as a damaged list could be
    // Entries 3 and 4 hold markers before the sort. Afterwards the three names fill 1 to 3 without
    // a gap and the first marker is at 4.
    storage::SortFileList(list);
    EXPECT_EQ(list[1], "ALPHA     ");
    EXPECT_EQ(list[2], "MID       ");
    EXPECT_EQ(list[3], "ZETA      ");
    EXPECT_EQ(list[4], storage::kEndMarker);
}

}  // namespace

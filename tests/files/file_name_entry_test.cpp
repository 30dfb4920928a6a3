// The new-file-name screen, reached by creating a file from the file menu:
// the prompt, the refusal of bad names, and the names it accepts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/file_menu_session.hpp"

namespace {

using testing_support::FileHighlight;
using testing_support::FileMenuFolder;
using testing_support::Showing;
using testing_support::ShowsFileMenu;
using testing_support::ShowsNamePrompt;
using testing_support::SpanHasAttribute;

// Runs the whole program from key scripts in which i opens the file menu, 1 asks for a new file
// name and 6 quits. Each session's snapshots are filtered into name prompts and file menus, then
// compared as full 80-column lines, and the folder is listed afterwards to see which file was
// made. Refused names must bring the prompt back and leave no file, while accepted ones must
// appear in capitals on disk and under the highlight bar. Expected lines may have at most 80
// characters, since the padding length is an unsigned subtraction.
std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

class NameEntry : public FileMenuFolder {
protected:
    // Lists the current directory without filtering, so a stray or temporary file left by the
    // program also fails a comparison with FolderWith.
    std::vector<std::string> FolderNames() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no defined order, so both this list and the expected one are
        // sorted before they are compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The name passed in must not be one of the five fixed ones, or it would be expected twice.
    static std::vector<std::string> FolderWith(const std::string& functionFile) {
        std::vector<std::string> names = {"DEFAULT.ZQN",  "STANDARD.ZQN", "ZQCAL.DAT",
                                          "ZQ_INSTR.TXT", "ZQ_INTRO.TXT", functionFile};
        std::sort(names.begin(), names.end());
        return names;
    }
};

void ExpectWholeScreenWhiteOnBlue(const host::Snapshot& screen) {
    for (int line = 1; line <= 25; ++line) {
        EXPECT_TRUE(SpanHasAttribute(screen, line, 1, 80, "F1")) << "line " << line;
    }
}

TEST_F(NameEntry, AsksOnLineThirteenAfterFifteenSpaces) {
    const auto result = Run("i1");
    const auto prompts = Showing(result, ShowsNamePrompt);
    ASSERT_FALSE(prompts.empty());
    const host::Snapshot& prompt = prompts[0];
    for (int line = 1; line <= 25; ++line) {
        EXPECT_EQ(prompt.textLines[line - 1],
                  Padded(line == 11 ? "     Enter new file name:  " : ""))
            << "line " << line;
    }
    ExpectWholeScreenWhiteOnBlue(prompt);
    EXPECT_EQ(prompt.cursorRow, 12);
    EXPECT_EQ(prompt.cursorColumn, 15);
}

class BadName : public NameEntry, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadName, IsRefusedWithTheSameFourLinesAndAskedForAgain) {
    // Typed twice, so the refusal is shown twice, then a good name.
    const std::string bad = GetParam();
    const auto result = Run("i1" + bad + "<Enter>" + bad + "<Enter>ok<Enter>6");
    EXPECT_EQ(result.exitCode, 0);
    const auto prompts = Showing(result, ShowsNamePrompt);
    // One first prompt and two refusals; the accepted name brings no further prompt.
    ASSERT_EQ(prompts.size(), 3u);
    const std::vector<std::string> refusal = {
        "     The name must be eight characters or less.",
        "     The first character must be a letter.",
        "     The remaining characters must be letters or numbers.",
        "     Try again.  ",
    };
    for (const host::Snapshot* screen : {&prompts[1], &prompts[2]}) {
        for (int line = 1; line <= 25; ++line) {
            std::string expected;
            if (line == 11) expected = "     Enter new file name:  ";
            if (line >= 13 && line <= 16) expected = refusal[line - 13];
            EXPECT_EQ(screen->textLines[line - 1], Padded(expected)) << "line " << line;
        }
        ExpectWholeScreenWhiteOnBlue(*screen);
        EXPECT_EQ(screen->cursorRow, 17);
        EXPECT_EQ(screen->cursorColumn, 20);
    }
    // Only the good name made a file.
    EXPECT_EQ(FolderNames(), FolderWith("OK.ZQN"));
}

// ABCDEFGHI is one letter over the limit of eight. The cases are named by index because the typed
// texts contain characters that a test name may not have.
INSTANTIATE_TEST_SUITE_P(Names, BadName,
                         ::testing::Values("", "1ABC", "_AB", "AB-C", "ABC DEF", "ABCDEFGHI", " AB",
                                           "A.B", "../X", "A/B", "\xE9T\xE9",
                                           "ABCDEFGHIJKLMNOPQRSTUVWXY"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return "Case" + std::to_string(info.index);
                         });

struct GoodName {
    const char* typed;
    const char* fileName;
    const char* listed;
    friend std::ostream& operator<<(std::ostream& out, const GoodName& c) { return out << c.typed; }
};

class AcceptedName : public NameEntry, public ::testing::WithParamInterface<GoodName> {};

TEST_P(AcceptedName, IsStoredInCapitalsAndBecomesTheCurrentFile) {
    const GoodName& c = GetParam();
    const auto result = Run(std::string("i1") + c.typed + "<Enter>6");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Showing(result, ShowsNamePrompt).size(), 1u);
    EXPECT_EQ(FolderNames(), FolderWith(c.fileName));
    // DEFAULT is highlighted when the menu opens, so the new file must be a byte-for-byte copy of
    // it.
    EXPECT_EQ(ReadBytes(c.fileName), ReadBytes("DEFAULT.ZQN"));
    const auto menus = Showing(result, ShowsFileMenu);
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(FileHighlight(menus.back()).name, c.listed);
}

// Covers the shortest and longest names, underscores after the first letter, and a Backspace that
// takes the X out of ABX before Enter.
INSTANTIATE_TEST_SUITE_P(Names, AcceptedName,
                         ::testing::Values(GoodName{"ab_1", "AB_1.ZQN", "AB_1"},
                                           GoodName{"q", "Q.ZQN", "Q"},
                                           GoodName{"Z1234567", "Z1234567.ZQN", "Z1234567"},
                                           GoodName{"mIx_Ed__", "MIX_ED__.ZQN", "MIX_ED__"},
                                           GoodName{"ABX<Backspace>", "AB.ZQN", "AB"}),
                         [](const ::testing::TestParamInfo<GoodName>& info) {
                             return "Case" + std::to_string(info.index);
                         });

}  // namespace

// Paging through a document: 23 lines a page, a prompt after each page and
// after the last line, console scrolling included.
#include <gtest/gtest.h>

#include <string>

#include "support/program_session.hpp"

namespace {

using testing_support::ProgramFolder;
using testing_support::TextAt;

// The prompt is 33 characters, so with its 27 leading spaces it ends at column 60 and fits one
// row.
const std::string kPrompt = std::string(27, ' ') + "To continue, press the enter key.";

std::string NumberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "Line " + std::to_string(i) + "\r\n";
    return text;
}

std::string Row(const host::Snapshot& snapshot, int row) { return TextAt(snapshot, row, 1, 80); }

// The text must be at most 80 characters, because the subtraction is unsigned and would wrap round
// for a longer one.
std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

class Viewer : public ProgramFolder {
protected:
    // The snapshots taken while the document was shown, in order.
    std::vector<host::Snapshot> Pages(const testing_support::SessionResult& result) {
        std::vector<host::Snapshot> pages;
        for (const auto& snapshot : result.snapshots) {
            // The text mode check comes first, so the rows of a graphics snapshot are not
            // searched. The quit screen carries no menu title in its first two rows and therefore
            // stays in the list, after the document's own pages.
            if (snapshot.textMode && snapshot.textLines[0].find("MAIN MENU") == std::string::npos &&
                snapshot.textLines[1].find("MAIN MENU") == std::string::npos) {
                pages.push_back(snapshot);
            }
        }
        return pages;
    }
};

TEST_F(Viewer, ExactlyOnePageNeedsEnterTwice) {
    WriteText("ZQ_INTRO.TXT", NumberedLines(23));
    const auto result = Run("a<Enter><Enter>h");
    EXPECT_EQ(result.exitCode, 0);
    const auto pages = Pages(result);
    ASSERT_EQ(pages.size(), 3u);  // two prompts, then the quit screen
    // Ending the prompt line scrolled the page up by one line.
    EXPECT_EQ(Row(pages[0], 1), Padded("      Line 2"));
    EXPECT_EQ(Row(pages[0], 22), Padded("      Line 23"));
    EXPECT_EQ(Row(pages[0], 23), Padded(""));
    EXPECT_EQ(Row(pages[0], 24), Padded(kPrompt));
    EXPECT_EQ(pages[0].cursorRow, 24);
    EXPECT_EQ(testing_support::AttributeAt(pages[0], 24, 30), "F1");
    // The final prompt on a cleared screen.
    EXPECT_EQ(Row(pages[1], 1), Padded(""));
    EXPECT_EQ(Row(pages[1], 2), Padded(kPrompt));
    EXPECT_EQ(Row(pages[1], 3), Padded(""));
}

TEST_F(Viewer, AnEmptyFileShowsOneIndentedEmptyLineAndThePrompt) {
    WriteText("ZQ_INTRO.TXT", "");
    const auto pages = Pages(Run("a<Enter>h"));
    ASSERT_GE(pages.size(), 1u);
    EXPECT_EQ(Row(pages[0], 1), Padded(""));
    EXPECT_EQ(Row(pages[0], 2), Padded(""));
    // The prompt sits two rows below the last text row; an empty file counts as one line, which
    // gives row 3.
    EXPECT_EQ(Row(pages[0], 3), Padded(kPrompt));
}

TEST_F(Viewer, LongLinesWrapAndAreCutAtEightyCharacters) {
    std::string wide(78, 'w');
    std::string tooLong;
    // The cycling letters show where the text was split: index 74 is a w, so the second row must
    // read wxyzab.
    for (int i = 0; i < 85; ++i) tooLong.push_back(static_cast<char>('a' + i % 26));
    WriteText("ZQ_INTRO.TXT", wide + "\r\n" + tooLong + "\r\nlast\r\n");
    const auto pages = Pages(Run("a<Enter>h"));
    ASSERT_GE(pages.size(), 1u);
    // Six columns of indent leave room for 74 characters; the other 4 of the 78 wrap to the next
    // row without indent.
    EXPECT_EQ(Row(pages[0], 1), "      " + wide.substr(0, 74));
    EXPECT_EQ(Row(pages[0], 2), Padded("wwww"));
    EXPECT_EQ(Row(pages[0], 3), "      " + tooLong.substr(0, 74));
    // Only 80 of the 85 characters survive, 74 on the first row and 6 here.
    EXPECT_EQ(Row(pages[0], 4), Padded(tooLong.substr(74, 6)));
    EXPECT_EQ(Row(pages[0], 5), Padded("      last"));
}

TEST_F(Viewer, PagesFollowEachOtherUntilTheEnd) {
    WriteText("ZQ_INSTR.TXT", NumberedLines(30));
    const auto result = Run("b<Enter>typed text is ignored<Enter>h");
    EXPECT_EQ(result.exitCode, 0);
    const auto pages = Pages(result);
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(Row(pages[1], 1), Padded("      Line 24"));
    EXPECT_EQ(Row(pages[1], 7), Padded("      Line 30"));
    EXPECT_EQ(Row(pages[1], 9), Padded(kPrompt));
    EXPECT_NE(testing_support::LastShowing(result, "MAIN MENU"), nullptr);
}

TEST_F(Viewer, LineEndsOfEveryKindEndALine) {
    // The pair after three must count as a single line end, or four would move down a row. The
    // last word has no line end and must still be shown.
    WriteText("ZQ_INTRO.TXT", "one\ntwo\rthree\r\nfour");
    const auto pages = Pages(Run("a<Enter>h"));
    ASSERT_GE(pages.size(), 1u);
    for (int row = 1; row <= 4; ++row) {
        static const char* const kWords[] = {"one", "two", "three", "four"};
        EXPECT_EQ(Row(pages[0], row), Padded(std::string("      ") + kWords[row - 1]));
    }
    EXPECT_EQ(Row(pages[0], 6), Padded(kPrompt));
}

}  // namespace

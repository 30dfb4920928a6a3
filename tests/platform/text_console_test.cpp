// The text console: colours, windows, wrapping, scrolling and line input.
#include <gtest/gtest.h>

#include "platform/graphics_library.hpp"
#include "platform/halt.hpp"
#include "platform/keyboard.hpp"
#include "platform/text_console.hpp"
#include "support/machine_fixture.hpp"

namespace {

using testing_support::Padded;

class Console : public testing_support::MachineTest {};

// The attribute byte holds the foreground in its low four bits and the background in the three
// above. Background 1 with foreground 15 is 1 * 16 + 15 = 0x1F; background 15 is cut to 7, which
// gives 0x7F and leaves the top bit clear.
TEST_F(Console, ColoursSetForegroundAndBackgroundApart) {
    platform::TextBackground(1);
    platform::TextColor(15);
    EXPECT_EQ(platform::TextAttribute(), 0x1F);
    platform::TextBackground(15);  // only 0..7 are backgrounds
    EXPECT_EQ(platform::TextAttribute(), 0x7F);
    platform::TextColor(1);
    EXPECT_EQ(platform::TextAttribute(), 0x71);
    platform::NormVideo();
    EXPECT_EQ(platform::TextAttribute(), 0x07);
}

// Columns 75 to 80 take six digits. The wrap from row 25 scrolls the screen, so "012345" moves to
// row 24 and "6789" leaves the cursor in column 5. The line end then scrolls once more.
TEST_F(Console, WritingWrapsAtColumnEightyAndScrollsAtTheBottom) {
    platform::GotoXY(75, 25);
    platform::Write("0123456789");
    EXPECT_EQ(Row(24), Padded("").substr(0, 74) + "012345");
    EXPECT_EQ(Row(25), Padded("6789"));
    EXPECT_EQ(platform::WhereX(), 5);
    EXPECT_EQ(platform::WhereY(), 25);
    platform::WriteLine();
    EXPECT_EQ(Row(25), Padded(""));
    EXPECT_EQ(Row(23), Padded("").substr(0, 74) + "012345");
}

// The window covers columns 6 to 10 of row 4. Its five cells take "abcde", which the scroll
// discards, leaving "fg"; columns 5 and 11 must keep the old attribute 0x07.
TEST_F(Console, AOneLineWindowClearsAndScrollsOnlyItself) {
    platform::GotoXY(1, 3);
    platform::Write("outside the window");
    platform::TextBackground(7);
    platform::TextColor(1);
    platform::Window(6, 4, 10, 4);
    platform::ClrScr();
    platform::Write("abcdefg");  // one line of five cells: wraps and scrolls
    platform::Window(1, 1, 80, 25);
    EXPECT_EQ(Row(3), Padded("outside the window"));
    EXPECT_EQ(Row(4), Padded("     fg"));
    EXPECT_EQ(AttributeOf(4, 5), 0x07);
    EXPECT_EQ(AttributeOf(4, 6), 0x71);
    EXPECT_EQ(AttributeOf(4, 10), 0x71);
    EXPECT_EQ(AttributeOf(4, 11), 0x07);
    // Setting a window also sends the cursor to its top left corner.
    EXPECT_EQ(platform::WhereX(), 1);
    EXPECT_EQ(platform::WhereY(), 1);
}

// Positions count from the window's corner. This window is 11 columns by 2 rows, so column 12 is
// one too far and column 0 one too few; both leave the cursor where it was.
TEST_F(Console, CursorPositionsOutsideTheWindowAreIgnored) {
    platform::Window(10, 5, 20, 6);
    platform::GotoXY(3, 2);
    EXPECT_EQ(platform::WhereX(), 3);
    EXPECT_EQ(platform::WhereY(), 2);
    platform::GotoXY(12, 1);
    platform::GotoXY(0, 1);
    EXPECT_EQ(platform::WhereX(), 3);
    platform::Window(5, 5, 4, 4);  // invalid: ignored
    // An accepted window would have put the cursor back in column 1.
    EXPECT_EQ(platform::WhereX(), 3);
}

// Backspace removes "b" from the result and from the screen, so "c" lands in its cell. The Up key
// must vanish whole, both its zero and its scan code, or a stray character would join the line.
TEST_F(Console, LineInputEchoesAndHonoursBackspace) {
    Start("ab<Backspace>c<Up>d<Enter>");
    platform::Write("> ");
    EXPECT_EQ(platform::ReadLine(), "acd");
    EXPECT_EQ(Row(1), Padded("> acd"));
    EXPECT_EQ(platform::WhereY(), 2);
    EXPECT_EQ(Host().SnapshotCount(), 1);  // one wait for the whole line
}

TEST_F(Console, LineInputKeepsAtMostItsLength) {
    Start("abcdef<Enter>");
    EXPECT_EQ(platform::ReadLine(3), "abc");
}

// Keys in braces arrive together at one wait, the others one wait at a time. Once the script is
// used up, a further ReadKey throws Halt instead of blocking.
TEST_F(Console, AnExtendedKeyReadsAsZeroThenItsScanCode) {
    Start("<Left>x{yz}");
    EXPECT_EQ(platform::ReadKey(), 0);
    EXPECT_EQ(platform::ReadKey(), platform::kScanLeft);
    EXPECT_EQ(Host().SnapshotCount(), 1);  // the second code is no new wait
    EXPECT_FALSE(platform::KeyPressed());  // typed keys arrive only at a wait
    EXPECT_EQ(platform::ReadKey(), 'x');
    EXPECT_EQ(platform::ReadKey(), 'y');
    EXPECT_TRUE(platform::KeyPressed());  // typed ahead together
    EXPECT_EQ(platform::ReadKey(), 'z');
    EXPECT_THROW(platform::ReadKey(), platform::Halt);
}

// Page 1 is drawn on while page 0 must stay blank. Column 2 covers pixels 8 to 15, where the
// letter is looked for in colour 14; the lone pixel far away shows that writing text does not
// clear the page.
TEST_F(Console, OutputWhileInGraphicsDrawsOnTheActivePageOnly) {
    int driver = platform::kDetect, mode = 0;
    platform::InitGraph(driver, mode, "");
    ASSERT_EQ(platform::GraphResult(), platform::kGraphicsOk);
    platform::SetActivePage(1);
    auto& page = Display().pages[1];
    page[100 * platform::kScreenWidth + 300] = 4;  // a drawn pixel elsewhere
    platform::TextColor(14);
    platform::GotoXY(2, 1);
    platform::Write("W");
    int lit = 0;
    for (int y = 0; y < platform::kCellHeight; ++y) {
        for (int x = 8; x < 16; ++x) lit += page[y * platform::kScreenWidth + x] == 14;
    }
    EXPECT_GT(lit, 10);
    EXPECT_EQ(page[100 * platform::kScreenWidth + 300], 4);
    for (auto pixel : Display().pages[0]) ASSERT_EQ(pixel, 0);
    EXPECT_EQ(Row(1), Padded(""));  // the text cells are not touched
}

}  // namespace

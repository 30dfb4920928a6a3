// The text each graphics screen draws reaches a host that asks for it, as
// lines of words, while the program's pictures stay as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/headless_host.hpp"
#include "host/key_script.hpp"
#include "shell/program.hpp"
#include "support/program_session.hpp"
#include "support/reading_host.hpp"
#include "platform/machine.hpp"

namespace {

using Lines = std::vector<std::string>;

// The tests run the whole program from a key script under a ReadingHost and then examine what that
// host gathered: said holds lines wait by wait, shown gives lines with their colours, and told
// proves that something was passed on at all. Run, used for comparison with a host that does not
// read, is inherited.
class GraphicsTextReading : public testing_support::ProgramFolder {
protected:
    // The lines said at the last wait that said any.
    Lines SaidLast(std::string_view keys) {
        host::HeadlessOptions options;
        options.script = host::ParseKeyScript(keys).groups;
        testing_support::ReadingHost reading(options);
        ::testing::internal::CaptureStderr();
        // The exit code is ignored and standard error is captured and dropped, since only the
        // words gathered matter here.
        shell::RunProgram(reading);
        ::testing::internal::GetCapturedStderr();
        // Waits that said nothing leave empty entries, so the search goes from the newest entry
        // back to the first one with lines in it.
        for (auto at = reading.said.rbegin(); at != reading.said.rend(); ++at) {
            if (!at->empty()) return *at;
        }
        // ADD_FAILURE records the failure without leaving the function, so a value can still be
        // returned and the caller's loop goes on to its next case.
        ADD_FAILURE() << keys << ": no graphics screen said anything";
        return {};
    }
};

TEST_F(GraphicsTextReading, EveryGraphicsScreenSaysItsText) {
    const struct {
        const char* screen;
        // Keys left without an Enter matter: "D12" stops with 12 still being typed, while in
        // "D12000<Enter>5<Right>" the 12000 is refused and Right takes the 5, so -0.25x^2 becomes
        // 5x^2 and the prompt changes to the one for a fraction.
        const char* keys;  // the script ends while the screen waits
        // Words drawn side by side are expected as one line, as in "3π/4 π/4" or the row of axis
        // numbers.
        Lines said;        // among the lines, in this order
    } cases[] = {
        {"the title", "H", {"Orvelline", "Tarquet"}},
        {"edit F(x)",
         "D",
         {"F(x) = -0.25x^2 + -0.5x + 1", "Use arrow keys to select a function and constants:",
          "F(x) = {-0.25x^2/1 + -0.5x^1/1 + 1x^0/1 + 0x^1/1 + 0x^1/1 + 0}^1/1",
          "F(x) = {0 + 1 sin^1/1(1x^1/1 + 0)}^1/1", "F(x) = {0 + 1 e^(1x^1/1 + 0)}^1/1",
          "F(x) = {0 + 1 log_e(1x^1/1 + 0)}^1/1", "Enter a number > -10000 and < 10000."}},
        {"edit F(x), a value refused",
         "D12000<Enter>",
         {"Enter a number > -10000 and < 10000.  Try again."}},
        {"edit F(x), a value typed",
         "D12",
         {"Use arrow keys to select a function and constants:", "12",
          "F(x) = {-0.25x^2/1 + -0.5x^1/1 + 1x^0/1 + 0x^1/1 + 0x^1/1 + 0}^1/1"}},
        {"edit F(x), a value taken",
         "D12000<Enter>5<Right>",
         {"F(x) = 5x^2 + -0.5x + 1", "Enter a two digit fraction > -9 and < 9 such as 3/2."}},
        {"edit G(x)", "E", {"G(x) = (x + 2) (3x + 4) (5x)"}},
        {"edit H(x)",
         "F<Down>",
         {"F(x) = -0.25x^2 + -0.5x + 1", "G(x) = (x + 2) (3x + 4) (5x)",
          "Select a function by using the arrow keys:", "H(x) = F(x) + G(x)", "H(x) = F(x) - G(x)",
          "H(x) = G(F(x))"}},
        {"plot F(x)", "L", {"F(x) = -0.25x^2 + -0.5x + 1", "-9 -7 -5 -3 -1 0 1 3 5 7 9"}},
        {"a polar plot",
         "K<Down><Down><Down><Down><Down>P<Enter><Enter>L",
         {"\u03C0/2", "3\u03C0/4 \u03C0/4", "5\u03C0/4 7\u03C0/4", "3\u03C0/2"}},
        {"calibration",
         "C<Enter>",
         {"Use the arrow keys to make the ellipse circular.",
          "Next, press the enter key to return to the menu."}},
    };
    for (const auto& c : cases) {
        const Lines said = SaidLast(c.keys);
        auto at = said.begin();
        for (const std::string& line : c.said) {
            // Each search starts from the line found before it, so other lines may lie between the
            // expected ones, but a line that stands only further up counts as missing.
            at = std::find(at, said.end(), line);
            EXPECT_NE(at, said.end()) << c.screen << ": no line \"" << line << "\" in order";
            // After a miss the position is at the end and every later line would fail too, so only
            // the first missing line is reported.
            if (at == said.end()) break;
        }
    }
}

TEST_F(GraphicsTextReading, WhatIsErasedOrRewrittenIsNoLongerSaid) {
    const struct {
        const char* screen;
        const char* keys;
        const char* gone;
    } cases[] = {
        {"a refusal put right", "D12000<Enter>5<Right>",
         "Enter a number > -10000 and < 10000.  Try again."},
        {"a typed character taken back", "D12<Backspace>", "12"},
    };
    for (const auto& c : cases) {
        const Lines said = SaidLast(c.keys);
        // Whole lines are compared: the plain prompt without "Try again." does not count as the
        // refusal, nor does a longer line containing 12 count as "12". An empty list would also
        // give 0, but SaidLast has by then recorded a failure.
        EXPECT_EQ(std::count(said.begin(), said.end(), c.gone), 0) << c.screen;
    }
}

// The line a screen works on is in another colour than its kind, and the
// field chosen in it in yet another: a reader tells them by their colours.
TEST_F(GraphicsTextReading, TheChosenLineAndFieldStandOutByTheirColours) {
    const struct {
        const char* screen;
        const char* keys;
        const char* line;    // the one line of its kind in its colour
        // An empty string means that no letters of the line are marked. From "-0.25", one Right
        // marks the exponent "2/1" and a second marks "-0.5".
        const char* marked;  // the letters of it in another colour
    } cases[] = {
        {"edit F(x), the first field", "D",
         "F(x) = {-0.25x^2/1 + -0.5x^1/1 + 1x^0/1 + 0x^1/1 + 0x^1/1 + 0}^1/1", "-0.25"},
        {"edit F(x), the third field", "D<Right><Right>",
         "F(x) = {-0.25x^2/1 + -0.5x^1/1 + 1x^0/1 + 0x^1/1 + 0x^1/1 + 0}^1/1", "-0.5"},
        {"edit F(x), an exponent", "D<Right>",
         "F(x) = {-0.25x^2/1 + -0.5x^1/1 + 1x^0/1 + 0x^1/1 + 0x^1/1 + 0}^1/1", "2/1"},
        {"edit F(x), the next form", "D<Down>",
         "F(x) = {(1x^1/1 + 2)^1/1 (3x^1/1 + 4)^1/1 (5x^1/1 + 0)^1/1 }^1/1", "1"},
        {"edit H(x)", "F<Down>", "H(x) = F(x) - G(x)", ""},
    };
    for (const auto& c : cases) {
        host::HeadlessOptions options;
        options.script = host::ParseKeyScript(c.keys).groups;
        testing_support::ReadingHost reading(options);
        ::testing::internal::CaptureStderr();
        shell::RunProgram(reading);
        ::testing::internal::GetCapturedStderr();
        // Read after the program has returned, so these are the lines of the display as it was
        // left, not those of an earlier wait.
        const std::vector<platform::ShownLine> lines = reading.shown.LinesOf(
            platform::TheMachine().display, 1);
        // The first four characters, such as "F(x)" or "H(x)", name the kind; the rfind at
        // position 0 below is a test for that prefix.
        const std::string kind = std::string(c.line).substr(0, 4);
        std::vector<platform::ShownLine> ofKind;
        for (const platform::ShownLine& line : lines) {
            if (line.text.rfind(kind, 0) == 0) ofKind.push_back(line);
        }
        std::vector<std::string> odd;
        for (const platform::ShownLine& line : ofKind) {
            // The count includes the line itself, so 1 means that no other line of the kind shares
            // its colour.
            const auto same = std::count_if(ofKind.begin(), ofKind.end(), [&](const auto& other) {
                return other.colour == line.colour;
            });
            if (same == 1) odd.push_back(line.text);
        }
        // The whole list is compared, so a second line with a colour of its own fails the case as
        // well as a wrong one.
        EXPECT_EQ(odd, Lines{c.line}) << c.screen;
        for (const platform::ShownLine& line : ofKind) {
            if (line.text != c.line) continue;
            // markEnd is one past the last marked letter: "-0.25" begins after the eight
            // characters "F(x) = {", so its mark runs from 8 to 13, and equal ends give the empty
            // string.
            EXPECT_EQ(line.text.substr(line.markStart, line.markEnd - line.markStart), c.marked)
                << c.screen;
        }
    }
}

// A host that reads the text sees the very pixels a host that does not.
TEST_F(GraphicsTextReading, ThePicturesAreThoseOfAHostThatDoesNotRead) {
    // One script passes through editing, plotting and calibration, so many kinds of picture are
    // compared in a single run.
    const std::string keys =
        "D12<Right>3<Enter>F<Down><Enter>LC<Enter><Right><Enter>P<Enter><Enter>H";
    const testing_support::SessionResult plain = Run(keys);
    host::HeadlessOptions options;
    options.script = host::ParseKeyScript(keys).groups;
    options.keepSnapshots = true;
    testing_support::ReadingHost reading(options);
    EXPECT_EQ(shell::RunProgram(reading), plain.exitCode);
    // This must stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(reading.Snapshots().size(), plain.snapshots.size());
    // Without this the comparison could pass with a host that was never told any text, which would
    // prove nothing.
    EXPECT_FALSE(reading.told.empty());
    for (std::size_t i = 0; i < plain.snapshots.size(); ++i) {
        EXPECT_EQ(reading.Snapshots()[i].image, plain.snapshots[i].image) << "snapshot " << i + 1;
    }
}

}  // namespace

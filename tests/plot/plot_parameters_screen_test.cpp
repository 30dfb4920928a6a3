// The plot parameters screen: what it shows, what each key does, and what it
// stores, driven on its own and through main-menu item K.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/function_set.hpp"
#include "model/real48.hpp"
#include "plot/plot_parameters_screen.hpp"
#include "platform/halt.hpp"
#include "support/machine_fixture.hpp"
#include "support/program_session.hpp"

namespace {

using model::ToReal48;
using testing_support::AttributeAt;
using testing_support::SpanHasAttribute;
using testing_support::TextAt;

// Snapshot attributes are two hex digits with the foreground first, so F6 is white (F) on brown
// (6). The display's own attribute byte has the digits the other way round, 0x6F for the same
// colours.
constexpr const char* kScreen = "F6";  // white on brown
constexpr const char* kField = "07";   // black on light grey

// The indent puts the labels at column 16. A label is 39 characters long, trailing space included,
// so a row's value starts at column 15 + 39 + 1 = 55. The entry field is separate and covers
// columns 66 to 80.
const std::string kIndent(15, ' ');
const char* const kLabels[] = {
    "Minimum X value ...................... ", "Maximum X value ...................... ",
    "Minimum function value ............... ", "Maximum function value ............... ",
    "Number of points to plot ............. ", "Polar (P) or rectangular (R) ......... ",
};
constexpr const char* kNumberPrompt = "Enter a number > -1000000 and < 1000000.";
// Added to kNumberPrompt this makes 40 + 12 = 52 characters, exactly the width of the prompt band.
constexpr const char* kTryAgain = "  Try again.";

// Since each key read gives one snapshot, Down(n) also shifts the snapshot numbers: the first key
// after it is read at Shot(n).
std::string Down(int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += "<Down>";
    return keys;
}

// The six plot parameters, as doubles for readable tables.
struct Parameters {
    // These defaults must equal what SetStandardValues stores, because the cases below name just
    // the values that a key sequence changes. The limits have three decimals, as many as the
    // screen shows, so storing xMin again from its text leaves it the same.
    double xMin = -9.999, xMax = 9.999, yMin = -6.923, yMax = 6.923;
    int pointCount = 25;
    char coordMode = 'R';
};

// The reals are compared exactly, without a tolerance: both sides are Real48, so an expected
// double goes through the same rounding as a stored one. The keys serve only to label a failure.
void ExpectParameters(const model::FunctionSet& set, const Parameters& p, const std::string& keys) {
    EXPECT_EQ(set.xMin, ToReal48(p.xMin)) << keys << ": xMin " << model::ToDouble(set.xMin);
    EXPECT_EQ(set.xMax, ToReal48(p.xMax)) << keys << ": xMax " << model::ToDouble(set.xMax);
    EXPECT_EQ(set.yMin, ToReal48(p.yMin)) << keys << ": yMin " << model::ToDouble(set.yMin);
    EXPECT_EQ(set.yMax, ToReal48(p.yMax)) << keys << ": yMax " << model::ToDouble(set.yMax);
    EXPECT_EQ(set.pointCount, p.pointCount) << keys;
    EXPECT_EQ(set.coordMode, p.coordMode) << keys;
}

// The one line whose entry field is drawn: 0 when none is, -1 when several are.
int FieldLine(const host::Snapshot& shot) {
    int found = 0;
    for (int line = 1; line <= 25; ++line) {
        // Once found is -1 it still counts as true, so a third field keeps the result at -1
        // instead of replacing it with a line number.
        if (SpanHasAttribute(shot, line, 66, 15, kField)) found = found ? -1 : line;
    }
    return found;
}

// Runs the screen directly on a set held by the fixture. The set carries over from one RunScreen
// to the next within a test, while the snapshots are counted from 0 again for each run.
class ParametersScreen : public testing_support::MachineTest {
protected:
    void SetUp() override {
        // The base class sets up first. The standard values then give each test the same starting
        // set, the one that a default Parameters describes.
        MachineTest::SetUp();
        model::SetStandardValues(set);
    }
    // Runs the screen on the set with these keys; false when it was still
    // waiting for a key when they ran out.
    bool RunScreen(std::string_view keys) {
        Start(keys);
        try {
            plot::PlotParametersScreen(set);
            return true;
        } catch (const platform::Halt&) {
            // Halt is how running out of keys reaches the test. Caught here, it becomes a plain
            // false, so ASSERT_TRUE(RunScreen(...)) proves that the screen returned by itself.
            return false;
        }
    }
    // The screen as it stood at the n-th key read (from 0: before the first key).
    const host::Snapshot& Shot(std::size_t n) {
        const auto& shots = Host().Snapshots();
        // A number past the end fails the test here but doesn't stop it, so the next line falls
        // back to the last snapshot. With no snapshots at all, at() throws.
        EXPECT_LT(n, shots.size());
        return shots.at(std::min(n, shots.size() - 1));
    }
    std::string Prompt(const host::Snapshot& shot) { return TextAt(shot, 19, 16, 52); }

    model::FunctionSet set;
};

// The text may have at most 52 characters. The subtraction is unsigned, so a longer one would ask
// for an enormous padding and make the string constructor throw.
std::string Band(const std::string& text) { return text + std::string(52 - text.size(), ' '); }

TEST_F(ParametersScreen, ShowsItsLayoutInWhiteOnBrownWithFieldAndPromptInGrey) {
    ASSERT_TRUE(RunScreen("<Esc>"));
    const host::Snapshot& shot = Shot(0);
    std::vector<std::string> expected(25, "");
    expected[1] = "  First, select a parameter by using the arrow keys.";
    expected[2] = "  Next, enter a value for that parameter:";
    const char* texts[] = {"-9.999", "9.999", "-6.923", "6.923", "25", "R"};
    for (int row = 1; row <= 6; ++row) {
        expected[2 * row + 2] = kIndent + kLabels[row - 1] + texts[row - 1];
    }
    expected[16] = kIndent + "Return to the main menu.";
    expected[18] = kIndent + kNumberPrompt;
    for (int line = 1; line <= 25; ++line) {
        EXPECT_EQ(TextAt(shot, line, 1, 80), testing_support::Padded(expected[line - 1])) << line;
    }
    for (int row = 1; row <= 6; ++row) {
        EXPECT_EQ(std::string(kLabels[row - 1]).size(), 39u);
        // The line comparison above already covers the text; this pins the value column itself,
        // which later tests read as column 55.
        EXPECT_EQ(TextAt(shot, 2 * row + 3, 55, 1), std::string(1, texts[row - 1][0])) << row;
    }
    for (int line = 1; line <= 25; ++line) {
        for (int column = 1; column <= 80; ++column) {
            const bool field = line == 5 && column >= 66;
            const bool band = line == 19 && column >= 16 && column <= 67;
            EXPECT_EQ(AttributeAt(shot, line, column), field || band ? kField : kScreen)
                << "line " << line << " column " << column;
        }
    }
    // The cursor waits in the empty field.
    EXPECT_EQ(shot.cursorRow, 4);
    EXPECT_EQ(shot.cursorColumn, 65);
}

TEST_F(ParametersScreen, LeavesTheWholeScreenClearedToBrown) {
    ASSERT_TRUE(RunScreen("5<Down><Esc>"));
    for (int line = 1; line <= 25; ++line) {
        EXPECT_EQ(Row(line), std::string(80, ' ')) << line;
        for (int column = 1; column <= 80; ++column) {
            // This looks at the display after the screen has returned, not at a snapshot, hence
            // the byte 0x6F and not the text F6. ASSERT stops at the first wrong cell instead of
            // reporting up to 2000 of them.
            ASSERT_EQ(AttributeOf(line, column), 0x6F) << line << " " << column;
        }
    }
    EXPECT_EQ(Display().cursorRow, 0);
    EXPECT_EQ(Display().cursorColumn, 0);
}

struct StoreCase {
    std::string keys;
    Parameters after;
    // GoogleTest prints a parameter through this operator, so a failing case is named by its keys
    // and not by a dump of its bytes.
    friend std::ostream& operator<<(std::ostream& out, const StoreCase& c) { return out << c.keys; }
};

class ParametersStored : public ParametersScreen,
                         public ::testing::WithParamInterface<StoreCase> {};

TEST_P(ParametersStored, AfterTheKeys) {
    const StoreCase& c = GetParam();
    ASSERT_TRUE(RunScreen(c.keys)) << c.keys;
    // All keys must have been read. Without this, a screen that left too early could pass whenever
    // the expected values happen to be the standard ones.
    EXPECT_TRUE(Host().ScriptUsedUp()) << c.keys;
    ExpectParameters(set, c.after, c.keys);
}

Parameters With(double xMin, double xMax) {
    Parameters p;
    p.xMin = xMin;
    p.xMax = xMax;
    return p;
}
// The maximum stays at the standard 9.999, so this fits minimums below that; a larger one comes
// out swapped and needs With.
Parameters Xmin(double v) { return With(v, 9.999); }
Parameters Points(int n) {
    Parameters p;
    p.pointCount = n;
    return p;
}
Parameters Mode(char m) {
    Parameters p;
    p.coordMode = m;
    return p;
}
Parameters Y(double yMin, double yMax) {
    Parameters p;
    p.yMin = yMin;
    p.yMax = yMax;
    return p;
}

// The selection starts on row 1, so four moves down reach row 5 and five reach row 6.
const std::string kRow5 = Down(4);
const std::string kRow6 = Down(5);

// The window is put in order on leaving, not after each entry. In "000001234<Down>0<Esc>" xMin
// holds 1234 above the xMax of 9.999 while 0 is typed for xMax; the swap then gives 0 and 1234.
// Swapping at once would have put 1234 into xMax, where the 0 would overwrite it. Equal limits are
// parted by adding 1 to the maximum: 5 and 5 become 5 and 6. Point counts are checked before
// rounding, so 1000.7 passes the limit of 1001 and is stored as 1001.
INSTANTIATE_TEST_SUITE_P(
    Keys, ParametersStored,
    ::testing::Values(
        // Nothing typed: xMin re-stored from its own text, nothing else touched.
        StoreCase{"<Esc>", Parameters{}}, StoreCase{"<Enter>", Parameters{}},
        // Numbers on rows 1 to 4.
        StoreCase{"5<Esc>", Xmin(5)}, StoreCase{"-2.5<Enter><Enter>", Xmin(-2.5)},
        StoreCase{"+5<Esc>", Xmin(5)}, StoreCase{"007<Esc>", Xmin(7)},
        StoreCase{".5<Esc>", Xmin(0.5)}, StoreCase{"+.5<Esc>", Xmin(0.5)},
        StoreCase{"-.5<Esc>", Xmin(-0.5)}, StoreCase{"5.<Esc>", Xmin(-9.999)},
        StoreCase{"1.2.3<Esc>", Xmin(-9.999)}, StoreCase{"--5<Esc>", Xmin(-9.999)},
        StoreCase{"5-<Esc>", Xmin(-9.999)}, StoreCase{"5,5<Esc>", Xmin(-9.999)},
        StoreCase{"/5<Esc>", Xmin(-9.999)}, StoreCase{"P<Esc>", Xmin(-9.999)},
        StoreCase{"999999.9<Esc>", With(9.999, 999999.9)},  // then put in order
        StoreCase{"-999999<Esc>", Xmin(-999999)}, StoreCase{"1000000<Esc>", Xmin(-9.999)},
        StoreCase{"-1000000<Esc>", Xmin(-9.999)},
        // The tenth character submits: the entry below is taken without Enter.
        StoreCase{"0000012345<Esc>", With(9.999, 12345)},
        StoreCase{"1234567890<Esc>", Xmin(-9.999)},
        StoreCase{"000001234<Down>0<Esc>", With(0, 1234)},
        // Deleting, and the arrows that stand for other keys.
        StoreCase{"-12<Left>3<Esc>", Xmin(-13)}, StoreCase{"-12<Backspace>3<Esc>", Xmin(-13)},
        StoreCase{"<Backspace><Left>5<Esc>", Xmin(5)}, StoreCase{"5<Right>7<Esc>", With(5, 7)},
        StoreCase{"<Up>5<Esc>", Xmin(5)}, StoreCase{"5<Down><Up>6<Esc>", With(6, 9.999)},
        // Letters other than P and R are ignored, capitals or not.
        StoreCase{"-1a2Z3<Esc>", Xmin(-123)},
        // A refused entry holds the selection for one move.
        StoreCase{"5.<Down>7<Esc>", Xmin(7)}, StoreCase{"5.<Down><Down>7<Esc>", With(-9.999, 7)},
        // Putting the window in order.
        StoreCase{"5<Down>5<Esc>", With(5, 6)}, StoreCase{"5<Down>-5<Esc>", With(-5, 5)},
        StoreCase{"<Down><Down>3<Down>-3<Enter><Enter>", Y(-3, 3)},
        StoreCase{"<Down><Down>2<Down>2<Esc>", Y(2, 3)},
        // The number of points: rounded, within 9.6 and 1001 exclusive.
        StoreCase{kRow5 + "9.7<Esc>", Points(10)}, StoreCase{kRow5 + "10<Esc>", Points(10)},
        StoreCase{kRow5 + "1000<Esc>", Points(1000)},
        StoreCase{kRow5 + "1000.7<Esc>", Points(1001)},
        StoreCase{kRow5 + "1000.5<Esc>", Points(1001)}, StoreCase{kRow5 + "12.5<Esc>", Points(13)},
        StoreCase{kRow5 + "12.49<Esc>", Points(12)}, StoreCase{kRow5 + "9.6<Esc>", Points(25)},
        StoreCase{kRow5 + "1001<Esc>", Points(25)}, StoreCase{kRow5 + "-50<Esc>", Points(25)},
        StoreCase{kRow5 + "P<Esc>", Points(25)},
        // The coordinate mode.
        StoreCase{kRow6 + "p<Esc>", Mode('P')}, StoreCase{kRow6 + "P<Enter><Enter>", Mode('P')},
        StoreCase{kRow6 + "p<Up><Down>r<Esc>", Mode('R')}, StoreCase{kRow6 + "PR<Esc>", Mode('R')},
        StoreCase{kRow6 + "RR<Esc>", Mode('R')}, StoreCase{kRow6 + "1<Esc>", Mode('R')},
        StoreCase{kRow6 + "PPPPPPPPPP<Esc>", Mode('R')},
        // Row 7 stores nothing and holds the selection after anything typed.
        StoreCase{Down(6) + "5<Enter><Enter>", Parameters{}},
        StoreCase{Down(6) + "5<Up>7<Esc>", Parameters{}},
        StoreCase{Down(7) + "<Down><Right><Esc>", Parameters{}},
        StoreCase{Down(6) + "5<Up><Up>8<Esc>", Points(25)},
        // Enter on an empty entry leaves from any row.
        StoreCase{"<Down><Down><Down><Enter>", Parameters{}},
        StoreCase{kRow5 + "50<Enter><Enter>", Points(50)}));

TEST_F(ParametersScreen, EnterOnAnEmptyEntryLeavesAtOnceAndLeavesTheRestOfTheKeys) {
    ASSERT_TRUE(RunScreen("<Down><Down><Enter>5"));
    // The 5 must still be unread: the Enter before it found nothing typed and ended the screen at
    // once.
    EXPECT_FALSE(Host().ScriptUsedUp());
    ExpectParameters(set, Parameters{}, "");
    // Esc leaves even with an entry that is refused.
    ASSERT_TRUE(RunScreen("5.<Esc>7"));
    EXPECT_FALSE(Host().ScriptUsedUp());
    // The unfinished "5." was refused, so xMin keeps its value although Esc left the screen
    // without another chance to correct it.
    ExpectParameters(set, Parameters{}, "");
}

// Merely opening the screen can change xMin: it is stored from its three-decimal text before the
// first key is read, so 1.23456 becomes 1.235. The other limits are stored just when an entry is
// made on their row, so xMax keeps 5.23449 behind the shown 5.234.
TEST_F(ParametersScreen, StartsByStoringXMinAgainFromItsOwnText) {
    set.xMin = ToReal48(1.23456);
    set.xMax = ToReal48(5.23449);  // shown as 5.234, and not touched
    ASSERT_TRUE(RunScreen("<Esc>"));
    EXPECT_EQ(set.xMin, ToReal48(1.235));
    EXPECT_EQ(set.xMax, ToReal48(5.23449));
    EXPECT_EQ(TextAt(Shot(0), 5, 55, 6), "1.235 ");
    EXPECT_EQ(TextAt(Shot(0), 7, 55, 6), "5.234 ");
    EXPECT_EQ(Prompt(Shot(0)), Band(kNumberPrompt));
}

TEST_F(ParametersScreen, RefusesAnXMinFromAFileThatIsOutOfRange) {
    for (double far : {1000000.0, -2e9}) {
        model::SetStandardValues(set);
        set.xMin = ToReal48(far);
        // The maximum moves along to keep the window in order. Left at 9.999, it would be swapped
        // with an xMin of 1000000 on leaving, and the check that xMin is unchanged would fail.
        set.xMax = ToReal48(far + 50);
        ASSERT_TRUE(RunScreen("<Down><Esc>"));
        EXPECT_EQ(set.xMin, ToReal48(far));
        EXPECT_EQ(Prompt(Shot(0)), Band(std::string(kNumberPrompt) + kTryAgain)) << far;
        EXPECT_EQ(FieldLine(Shot(0)), 5);
        // The refusal at the start was of the start's own entry: Down moves on.
        EXPECT_EQ(FieldLine(Shot(1)), 7);
    }
}

// No row is edited here, so the ordering doesn't depend on an entry: 3 and -4 are swapped, and the
// equal 2 and 2 become 2 and 3.
TEST_F(ParametersScreen, PutsAWindowFromADamagedFileInOrder) {
    set.xMin = ToReal48(3);
    set.xMax = ToReal48(-4);
    set.yMin = ToReal48(2);
    set.yMax = ToReal48(2);
    ASSERT_TRUE(RunScreen("<Esc>"));
    EXPECT_EQ(set.xMin, ToReal48(-4));
    EXPECT_EQ(set.xMax, ToReal48(3));
    EXPECT_EQ(set.yMin, ToReal48(2));
    EXPECT_EQ(set.yMax, ToReal48(3));
}

TEST_F(ParametersScreen, EchoesTheEntryInTheFieldAfterEveryKey) {
    // Shot n shows the field after n keys. A leading point is echoed with a zero before it, and
    // Left deletes like Backspace. The field takes a misplaced minus as in "0.-"; whether the
    // entry is a number is decided when it is submitted.
    ASSERT_TRUE(RunScreen(".5<Backspace>7<Left>-<Esc>"));
    const struct {
        std::size_t shot;
        const char* field;
    } cases[] = {{0, ""}, {1, "0."}, {2, "0.5"}, {3, "0."}, {4, "0.7"}, {5, "0."}, {6, "0.-"}};
    for (const auto& c : cases) {
        const host::Snapshot& shot = Shot(c.shot);
        EXPECT_EQ(TextAt(shot, 5, 66, 15), testing_support::Padded(c.field).substr(0, 15))
            << c.shot;
        EXPECT_EQ(FieldLine(shot), 5) << c.shot;
        // The cursor stands just behind the echoed text: column 65, counted from 0, when the field
        // is empty and 68 after "0.5".
        EXPECT_EQ(shot.cursorColumn, 65 + static_cast<int>(std::string(c.field).size())) << c.shot;
    }
    ASSERT_TRUE(RunScreen("-.5<Esc>"));
    EXPECT_EQ(TextAt(Shot(1), 5, 66, 3), "-  ");
    EXPECT_EQ(TextAt(Shot(2), 5, 66, 3), "-0.");
    EXPECT_EQ(TextAt(Shot(3), 5, 66, 4), "-0.5");
    // Nine characters stay in the field; the tenth submits and empties it.
    ASSERT_TRUE(RunScreen("1234567890<Esc>"));
    EXPECT_EQ(TextAt(Shot(9), 5, 66, 15), "123456789      ");
    EXPECT_EQ(TextAt(Shot(10), 5, 66, 15), std::string(15, ' '));
    // The tenth digit submits 1234567890, which is beyond the upper limit, so the refusal appears
    // without Enter.
    EXPECT_EQ(Prompt(Shot(10)), Band(std::string(kNumberPrompt) + kTryAgain));
}

TEST_F(ParametersScreen, EachRowHasItsPromptAndItsField) {
    ASSERT_TRUE(RunScreen(Down(7) + "<Up><Esc>"));
    const char* prompts[] = {kNumberPrompt,
                             kNumberPrompt,
                             kNumberPrompt,
                             kNumberPrompt,
                             "Enter a number > 10 and < 1000.",
                             "Enter a letter, either P or R.",
                             "Press the enter key."};
    // Shot(row - 1) is the screen after row - 1 moves down, with that row selected. Columns 15 and
    // 68 lie just outside the band and must stay brown, which shows that the band is no wider than
    // 52 columns.
    for (int row = 1; row <= 7; ++row) {
        const host::Snapshot& shot = Shot(row - 1);
        EXPECT_EQ(Prompt(shot), Band(prompts[row - 1])) << row;
        EXPECT_TRUE(SpanHasAttribute(shot, 19, 16, 52, kField)) << row;
        EXPECT_EQ(AttributeAt(shot, 19, 15), kScreen) << row;
        EXPECT_EQ(AttributeAt(shot, 19, 68), kScreen) << row;
        EXPECT_EQ(FieldLine(shot), 2 * row + 3) << row;
        EXPECT_EQ(shot.cursorRow, 2 * row + 2) << row;
        EXPECT_EQ(shot.cursorColumn, 65) << row;
    }
    // Down on the last row keeps it; Up goes back to row 6.
    EXPECT_EQ(FieldLine(Shot(7)), 17);
    EXPECT_EQ(FieldLine(Shot(8)), 15);
}

TEST_F(ParametersScreen, ARefusedEntrySaysTryAgainAndHoldsTheRowForOneMove) {
    ASSERT_TRUE(RunScreen(Down(4) + "9<Down><Down><Esc>"));
    const host::Snapshot& refused = Shot(6);
    EXPECT_EQ(Prompt(refused), Band("Enter a number > 10 and < 1000.  Try again."));
    EXPECT_EQ(FieldLine(refused), 13);
    EXPECT_EQ(TextAt(refused, 13, 55, 3), "25 ");
    const host::Snapshot& moved = Shot(7);
    EXPECT_EQ(Prompt(moved), Band("Enter a letter, either P or R."));
    EXPECT_EQ(FieldLine(moved), 15);
    // The longest prompt fills its band to the last column.
    ASSERT_TRUE(RunScreen("x<Down>P<Enter><Esc>"));
    // The x is ignored, so Down moves on to row 2, where Enter submits the P and is refused at
    // Shot(4). Reading 53 columns also checks that nothing is written just past the band.
    EXPECT_EQ(TextAt(Shot(4), 19, 16, 53), std::string(kNumberPrompt) + kTryAgain + " ");
    EXPECT_TRUE(SpanHasAttribute(Shot(4), 19, 16, 52, kField));
    EXPECT_EQ(AttributeAt(Shot(4), 19, 68), kScreen);
    EXPECT_EQ(FieldLine(Shot(4)), 7);
    // Row 7 takes nothing typed there.
    ASSERT_TRUE(RunScreen(Down(6) + "5<Enter><Down><Esc>"));
    // Six moves, the 5 and Enter are eight keys, so Shot(8) shows the refusal, before the Down
    // that follows is read.
    EXPECT_EQ(Prompt(Shot(8)), Band(std::string("Press the enter key.") + kTryAgain));
    EXPECT_EQ(FieldLine(Shot(8)), 17);
}

TEST_F(ParametersScreen, RedrawsARowWithTheValueItTook) {
    ASSERT_TRUE(RunScreen(Down(4) + "12.5<Enter>" + "<Down>p<Enter><Esc>"));
    // Four moves, the four characters of 12.5 and Enter make nine keys. Enter stores the value and
    // stays on the row, so it takes the following Down to reach row 6, where Shot(12) shows the
    // typed p as a capital.
    EXPECT_EQ(TextAt(Shot(9), 13, 1, 80), testing_support::Padded(kIndent + kLabels[4] + "13"));
    EXPECT_EQ(TextAt(Shot(12), 15, 1, 80), testing_support::Padded(kIndent + kLabels[5] + "P"));
    // A shorter value leaves nothing of the longer one behind.
    ASSERT_TRUE(RunScreen("5<Enter><Esc>"));
    // The 5 replaces the six characters of -9.999. Comparing all 80 columns catches leftovers of
    // the old value as well as of the entry in the field.
    EXPECT_EQ(TextAt(Shot(2), 5, 1, 80), testing_support::Padded(kIndent + kLabels[0] + "5"));
    EXPECT_TRUE(SpanHasAttribute(Shot(2), 5, 1, 65, kScreen));
}

// ---- Through the main menu -------------------------------------------------

class ParametersItem : public testing_support::ProgramFolder {
protected:
    model::FunctionSet SavedDefault() {
        const auto bytes = ReadBytes("DEFAULT.ZQN");
        EXPECT_EQ(bytes.size(), model::kFunctionSetSize);
        std::array<std::uint8_t, model::kFunctionSetSize> record{};
        // A wrong file size fails the check above but the test goes on, so the copy is limited to
        // the smaller size. A short file leaves the rest of the record zero.
        std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
        return model::DecodeFunctionSet(record);
    }
};

TEST_F(ParametersItem, SavesTheEditedParametersToTheCurrentFile) {
    const auto result = Run("k-3<Down>25<Down>-1.5<Down>1.5<Down>100<Down>p<Esc>");
    EXPECT_EQ(result.exitCode, 3);  // back at the menu when the keys ran out
    EXPECT_NE(testing_support::LastShowing(result, "MAIN MENU"), nullptr);
    EXPECT_NE(result.Last().textLines[1].find("MAIN MENU"), std::string::npos);
    const auto bytes = ReadBytes("DEFAULT.ZQN");
    ASSERT_EQ(bytes.size(), model::kFunctionSetSize);
    // Reads the six bytes of a Real48 straight from the file. This checks the layout itself: going
    // through DecodeFunctionSet would hide an offset that the encoder and decoder both had wrong.
    const auto real = [&](std::size_t offset) {
        model::Real48 r;
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), 6, r.bytes.begin());
        return r;
    };
    EXPECT_EQ(real(2058), ToReal48(-3));
    EXPECT_EQ(real(2064), ToReal48(25));
    EXPECT_EQ(real(2070), ToReal48(-1.5));
    EXPECT_EQ(real(2076), ToReal48(1.5));
    EXPECT_EQ(bytes[2082], 100);
    // The point count takes two bytes, low byte first: 100 + 0 * 256 = 100.
    EXPECT_EQ(bytes[2083], 0);
    EXPECT_EQ(bytes[2084], 'P');
    // The screen itself, as the program showed it.
    const host::Snapshot* screen = testing_support::LastShowing(
        result, "  First, select a parameter by using the arrow keys.");
    ASSERT_NE(screen, nullptr);
    // The last snapshot of the screen was taken when Esc was about to be read. The p was typed but
    // not yet submitted, so the row still shows R while the file ends up with P.
    EXPECT_EQ(TextAt(*screen, 15, 16, 40), std::string(kLabels[5]) + "R");
    EXPECT_TRUE(SpanHasAttribute(*screen, 1, 1, 80, kScreen));
    EXPECT_EQ(FieldLine(*screen), 15);
}

TEST_F(ParametersItem, SavesEvenWhenNothingChangedAndOrdersADamagedWindow) {
    model::FunctionSet set;
    model::SetStandardValues(set);
    set.yMin = ToReal48(4);
    set.yMax = ToReal48(-4);
    set.xMin = ToReal48(1);
    set.xMax = ToReal48(1);
    const auto image = model::EncodeFunctionSet(set);
    WriteBytes("DEFAULT.ZQN", {image.begin(), image.end()});
    Run("k<Esc>");
    const model::FunctionSet saved = SavedDefault();
    EXPECT_EQ(saved.xMin, ToReal48(1));
    EXPECT_EQ(saved.xMax, ToReal48(2));
    EXPECT_EQ(saved.yMin, ToReal48(-4));
    EXPECT_EQ(saved.yMax, ToReal48(4));
    // Everything but the plot window is as it was.
    const auto bytes = ReadBytes("DEFAULT.ZQN");
    // The sizes must match before the comparisons below, since std::equal is given no end for the
    // second range and would read past a shorter file.
    ASSERT_EQ(bytes.size(), image.size());
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 2058, bytes.begin()));
    // The bytes left out, 2058 to 2081, are the four window limits of six bytes each. The point
    // count and the coordinate mode come after them and must be unchanged.
    EXPECT_TRUE(std::equal(image.begin() + 2082, image.end(), bytes.begin() + 2082));
}

}  // namespace

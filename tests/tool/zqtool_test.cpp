// zqtool, run as the built program in a folder of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/function_set.hpp"
#include "model/real48.hpp"

#ifdef ZQ_TOOL

namespace {

// What one call of the tool left behind. An exitCode of -1 means that no normal exit was seen, so
// a check for 0, 1 or 2 fails on it.
struct ToolResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A final newline adds no extra entry and a last line without one still counts: "a\nb\n" and
// "a\nb" both give two lines, and empty text gives none. Checks for one line of error text
// therefore hold with or without the closing newline.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Empty fields between separators are kept, but an empty last one is lost: "0.0,,0," split at
// commas gives "0.0", "" and "0". Callers that expect a fixed number of columns must resize the
// result.
std::vector<std::string> Fields(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, separator);) fields.push_back(field);
    return fields;
}

// Gives each test a folder of its own and the standard function set. A test writes its input files
// there, calls Run, which starts the tool through the shell inside that folder, and compares exit
// code, output and error text. Values are either fixed in the test or computed by calling the
// model directly.
class ZqTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id together with a random number keeps tests that run at the same time out
        // of each other's files, as out.txt and err.txt have the same names in every folder.
        std::random_device random;
        folder_ = std::filesystem::temp_directory_path() /
                  ("zqtool-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(folder_);
        model::SetStandardValues(standard_);
    }
    void TearDown() override {
        // With an error code passed in, a failed removal is not thrown as a filesystem error out
        // of the teardown. Links are removed and not followed, so one that points to a device
        // leaves the device alone.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Meant for names relative to the folder: joining an absolute path would replace the folder
    // and not extend it.
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream file(Path(name), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // Stores the encoded record, followed by extra filler bytes when a test wants a file longer
    // than one record.
    void WriteSet(const std::string& name, const model::FunctionSet& set,
                  std::size_t extra = 0) const {
        const auto image = model::EncodeFunctionSet(set);
        std::vector<std::uint8_t> bytes(image.begin(), image.end());
        // Only the added bytes get the filler value, and an extra of 0 leaves the record as
        // encoded.
        bytes.resize(bytes.size() + extra, 0xEE);
        WriteBytes(name, bytes);
    }

    // Runs the tool in the folder; arguments are quoted as they are.
    ToolResult Run(const std::vector<std::string>& args) const {
        // The cd takes place in the child shell, so the test process keeps its own working
        // directory while plain file names still resolve in the folder. If the cd fails, && keeps
        // the tool from running.
        std::string command = "cd '" + folder_.string() + "' && '" ZQ_TOOL "'";
        // Single quotes keep an empty argument as a real one, which the tests with an empty number
        // rely on. They also mean that no argument may contain a single quote.
        for (const auto& arg : args) command += " '" + arg + "'";
        command += " > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        ToolResult result;
        // std::system returns a wait status and not the exit code itself, so it has to be
        // unpacked. A status that is no normal exit, including the -1 for a shell that could not
        // be started, becomes -1.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = Read("out.txt");
        result.err = Read("err.txt");
        return result;
    }

    // Reads the whole file byte for byte. A file that cannot be opened gives an empty string and
    // no error.
    std::string Read(const std::string& name) const {
        std::ifstream file(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    std::filesystem::path folder_;
    model::FunctionSet standard_;
};

TEST_F(ZqTool, EvalPrintsFGAndHOfTheStandardSet) {
    WriteSet("STANDARD.ZQN", standard_);
    // The x values also show that "-2" is taken as a number and not as an option. Lines come back
    // in the order of the arguments, with tab-separated columns x, F, G and H.
    const auto result = Run({"eval", "STANDARD.ZQN", "2", "-2", "1", "0"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Fields(lines[0], '\t')[1], "-1");         // F(2)
    EXPECT_EQ(Fields(lines[1], '\t')[2], "0");          // G(-2)
    EXPECT_EQ(Fields(lines[2], '\t')[3], "105.25");     // H(1)
    EXPECT_EQ(Fields(lines[3], '\t')[1], "undefined");  // F(0)
}

// "undefined" means no value, never the number 999.999.
TEST_F(ZqTool, EvalPrintsAValueOfExactly999Point999AsANumber) {
    model::FunctionSet set = standard_;
    model::FormSlot& f = model::SlotOf(set.fDef, 1);
    f.coef = {};
    f.coef[0] = model::ToReal48(999.999);  // F = 999.999 everywhere
    WriteSet("SET.ZQN", set);
    const auto result = Run({"eval", "SET.ZQN", "1", "5"});
    EXPECT_EQ(result.exitCode, 0);
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) {
        // The six-byte real nearest to 999.999 is 999.99899999983609...
        EXPECT_EQ(Fields(line, '\t')[1], "999.999") << line;
    }
}

// Each step is its exact result rounded once: 1 + x at x = 2^-40 - 2^-79 is
// just under the midpoint 1 + 2^-40, where the sum in double lies.
TEST_F(ZqTool, EvalRoundsTheExactSumOnce) {
    model::FunctionSet set = standard_;
    set.fForm = model::PolynomialForm;
    set.gForm = model::PolynomialForm;
    set.hCombination = model::HFPlusG;
    for (const model::Function which : {model::Function::F, model::Function::G}) {
        model::FormSlot& slot = model::SlotOf(model::DefinitionOf(set, which), 1);
        slot.coef.fill(model::ToReal48(0));
        slot.expNum.fill(model::ToReal48(1));
        slot.expDen.fill(model::ToReal48(1));
        slot.coef[1] = model::ToReal48(1);
    }
    model::SlotOf(set.fDef, 1).coef[0] = model::ToReal48(1);  // F = 1 + x, G = x
    WriteSet("SET.ZQN", set);
    const auto result = Run({"eval", "SET.ZQN", "9.094947017712739e-13"});
    EXPECT_EQ(result.exitCode, 0);
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 1u);
    const auto fields = Fields(lines[0], '\t');
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[1], "1");  // F
    // G = x, a six-byte real, in as few digits as read back as it.
    EXPECT_EQ(fields[2], "9.09494701771e-13");
    EXPECT_EQ(fields[3], "1");  // H = F + G
}

TEST_F(ZqTool, EvalShowsEachXAsTypedWithTheModelsValues) {
    model::FunctionSet set = standard_;
    set.hCombination = model::HGOverF;
    WriteSet("SET.ZQN", set);
    // x, F, G and H = G / F, each value in the fewest digits that read back as
    // its six-byte real. F has no value at 0, nor at 1e-300, which is 0 as a
    // six-byte real, and so H has none; past the six-byte range none has.
    // clang-format off
    const std::vector<std::vector<std::string>> rows = {
        {"+2.50",  "-1.8125",      "646.875",         "-356.896551724"},
        {"-0",     "undefined",    "0",               "undefined"},
        {"7.3",    "-15.9725",     "8791.75500001",   "-550.430740335"},
        {"1e-300", "undefined",    "0",               "undefined"},
        {"1e300",  "undefined",    "undefined",       "undefined"},
        {"-9.999", "-18.99550025", "-10396.46039999", "547.31174558"},
    };
    // clang-format on
    std::vector<std::string> args = {"eval", Path("SET.ZQN")};  // a path, not a name
    for (const auto& row : rows) args.push_back(row[0]);
    const auto result = Run(args);
    EXPECT_EQ(result.exitCode, 0);
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(Fields(lines[i], '\t'), rows[i]);
    }
}

TEST_F(ZqTool, DumpShowsEveryFieldOnALineOfItsOwn) {
    model::FunctionSet set = standard_;
    set.fForm = 3;
    set.hCombination = -7;  // from a damaged file: shown as stored
    set.pointCount = 1001;
    set.coordMode = 'P';
    // The dump shows this as -123456.78: the last digit is dropped and not rounded, as rounding
    // would give -123456.79.
    set.xMin = model::ToReal48(-123456.789);
    // The trig name of G and the one in each slot are separate fields. Changing this one leaves
    // slotTrigName at sin in the G lines checked below.
    model::AssignText(set.gTrigName, "ctn");
    model::FormSlot& slot = model::SlotOf(set.gDef, 4);
    slot.coef[9] = model::ToReal48(0.012345);
    slot.expNum[9] = model::ToReal48(-3);
    slot.expDen[9] = model::ToReal48(2);
    model::AssignText(slot.label, "longer label");  // cut to 10 when stored
    slot.varLetter = 't';
    WriteSet("SET.ZQN", set);
    const auto result = Run({"dump", "SET.ZQN"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    const auto lines = Lines(result.out);
    // The layout is 11 lines for the set, then five slots of five lines for F and the same for G,
    // 61 in all. The block of a slot starts at 11 + 5 * n, with F.1 at n = 0 and G.1 at n = 5. So
    // F.4 starts at index 26, G.1 at 36 and G.4 at 51, and the last line belongs to G.5.
    ASSERT_EQ(lines.size(), 11u + 2 * 5 * 5);
    // clang-format off
    const std::vector<std::string> head = {
        "fForm 3",         "gForm 2",      "hCombination -7", "fTrigName sin",
        "gTrigName ctn",   "xMin -123456.78", "xMax 9.999",   "yMin -6.923",
        "yMax 6.923",      "pointCount 1001", "coordMode P",
    };
    // clang-format on
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 11), head);
    const std::vector<std::string> f1 = {
        "F.1.coef 0 0 0 1 -0.5 -0.25 0 0 0 0",
        "F.1.exp 1/1 1/1 1/1 0/1 1/1 2/1 1/1 1/1 1/1 1/1",
        "F.1.label F(x)",
        "F.1.varLetter x",
        "F.1.slotTrigName sin",
        "F.2.coef 0 1 2 3 4 5 0 0 0 0",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 11, lines.begin() + 17), f1);
    EXPECT_EQ(lines[11 + 3 * 5], "F.4.coef 2.718 0 1 1 0 0 0 0 0 0");
    EXPECT_EQ(lines[11 + 5 * 5], "G.1.coef 0 0 0 1 -0.5 -0.25 0 0 0 0");
    const std::vector<std::string> g4 = {
        "G.4.coef 2.718 0 1 1 0 0 0 0 0 0.0123",
        "G.4.exp 1/1 1/1 1/1 1/1 1/1 1/1 1/1 1/1 1/1 -3/2",
        "G.4.label longer lab",
        "G.4.varLetter t",
        "G.4.slotTrigName sin",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 11 + 8 * 5, lines.begin() + 11 + 9 * 5), g4);
    EXPECT_EQ(lines.back(), "G.5.slotTrigName sin");
}

TEST_F(ZqTool, ALongerFileIsReadFromItsFirstRecord) {
    WriteSet("EXACT.ZQN", standard_);
    WriteSet("LONGER.ZQN", standard_, 100);
    for (const char* command : {"dump", "eval"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> exact = {command, "EXACT.ZQN"};
        std::vector<std::string> longer = {command, "LONGER.ZQN"};
        // eval needs at least one x, while dump refuses any argument after the file.
        if (std::string(command) == "eval") {
            exact.push_back("3");
            longer.push_back("3");
        }
        const auto fromExact = Run(exact);
        const auto fromLonger = Run(longer);
        EXPECT_EQ(fromLonger.exitCode, 0);
        // Without this check two empty outputs would count as equal and the comparison would prove
        // nothing.
        EXPECT_FALSE(fromLonger.out.empty());
        EXPECT_EQ(fromLonger.out, fromExact.out);
    }
}

// Whatever gives no whole record is refused by dump and eval alike: one line
// naming it, nothing on standard output. A FIFO would wait for a writer and
// /dev/zero never ends: what is not a regular file is not even read.
TEST_F(ZqTool, AFileThatGivesNoRecordIsRefusedInOneLineNamingIt) {
    WriteSet("SHORT.ZQN", standard_);
    // One byte less than a record is the closest miss, so it catches a size check that is off by
    // one.
    std::filesystem::resize_file(Path("SHORT.ZQN"), model::kFunctionSetSize - 1);
    WriteBytes("EMPTY.ZQN", {});
    std::filesystem::create_directories(Path("FOLDER.ZQN"));
    ASSERT_EQ(::mkfifo(Path("PIPE.ZQN").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", Path("ZERO.ZQN"));
    constexpr const char* kNotRegular = "is not a regular file, not a function file";
    // With a null why only a non-zero exit and one line with the name are required. With a reason
    // given, the exit code must be 1 and the message must match in full.
    const struct {
        const char* name;
        // clang-format off
        const char* why;  // the exact reason, where the test fixes it
    } cases[] = {
        {"MISSING.ZQN", nullptr}, {"SHORT.ZQN", nullptr},    {"EMPTY.ZQN", nullptr},
        {"FOLDER.ZQN", nullptr},  {"PIPE.ZQN", kNotRegular}, {"ZERO.ZQN", kNotRegular},
        {"/dev/null", kNotRegular},
    };
    // clang-format on
    for (const auto& c : cases) {
        for (const char* command : {"dump", "eval"}) {
            SCOPED_TRACE(std::string(command) + " " + c.name);
            std::vector<std::string> args = {command, c.name};
            // Without an x, eval would answer with the usage text for a wrong call and never get
            // to the file.
            if (std::string(command) == "eval") args.push_back("1");
            const auto result = Run(args);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
            EXPECT_NE(result.err.find(c.name), std::string::npos) << result.err;
            if (c.why != nullptr) {
                EXPECT_EQ(result.exitCode, 1);
                EXPECT_EQ(result.err, "zqtool: " + std::string(c.name) + ": " + c.why + "\n");
            } else {
                EXPECT_NE(result.exitCode, 0);
            }
        }
    }
}

TEST_F(ZqTool, ALinkIsReadThroughToItsFile) {
    WriteSet("REAL.ZQN", standard_);
    // The link's target is relative and resolves from the folder that holds the link, so it does
    // not depend on the working directory.
    std::filesystem::create_symlink("REAL.ZQN", Path("LINK.ZQN"));
    const auto linked = Run({"dump", "LINK.ZQN"});
    EXPECT_EQ(linked.exitCode, 0);
    EXPECT_FALSE(linked.out.empty());
    EXPECT_EQ(linked.out, Run({"dump", "REAL.ZQN"}).out);
}

TEST_F(ZqTool, AnUnreadableFileIsNamedInOneLine) {
    // A file without read rights (unless the tests run with rights that read
    // anything), and one that opens but fails on reading.
    std::vector<std::string> names;
    WriteSet("LOCKED.ZQN", standard_);
    std::filesystem::permissions(Path("LOCKED.ZQN"), std::filesystem::perms::none);
    // Removing the rights does not stop a privileged user such as root, so the file is tried first
    // and joins the list only if it really cannot be opened.
    if (!std::ifstream(Path("LOCKED.ZQN")).good()) names.push_back("LOCKED.ZQN");
    // On Linux this entry reports itself as a regular file, so a test of the file type lets it
    // through and the failure comes from the read. In the tool's process, "self" is the tool and
    // not this test.
    if (std::filesystem::exists("/proc/self/mem")) names.push_back("/proc/self/mem");
    // An empty list would let the loop below pass without testing anything, so the test is
    // reported as skipped.
    if (names.empty()) GTEST_SKIP() << "no unreadable file on this system";
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const auto result = Run({"dump", name});
        EXPECT_NE(result.exitCode, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
        EXPECT_NE(result.err.find(name), std::string::npos) << result.err;
    }
}

// Where a system call failed, the line ends in the system's own words for
// it, whichever command met it.
TEST_F(ZqTool, AFailedSystemCallIsToldInItsOwnWords) {
    WriteSet("SET.ZQN", standard_);
    const struct {
        std::vector<std::string> args;
        const char* err;
        // clang-format off
    } cases[] = {
        {{"dump", "MISSING.ZQN"}, "zqtool: MISSING.ZQN: cannot open: No such file or directory\n"},
        {{"eval", "SET.ZQN/X.ZQN", "1"}, "zqtool: SET.ZQN/X.ZQN: cannot open: Not a directory\n"},
        {{"table", "MISSING.ZQN", "--from", "0", "--to", "1", "--step", "1"},
         "zqtool: MISSING.ZQN: cannot open: No such file or directory\n"},
        {{"points", "SET.ZQN/X.ZQN", "--plot", "N"},
         "zqtool: SET.ZQN/X.ZQN: cannot open: Not a directory\n"},
        {{"listen", "SET.ZQN", "--plot", "N", "-o", "no/folder/s.wav"},
         "zqtool: no/folder/s.wav: cannot be written: No such file or directory\n"},
        {{"render", "SET.ZQN", "--plot", "N", "-o", "SET.ZQN/p.png"},
         "zqtool: SET.ZQN/p.png: cannot be written: Not a directory\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const auto result = Run(c.args);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
    }
}

// With standard input closed the file opens as descriptor 0, which is a
// file like any other.
TEST_F(ZqTool, AFileOpenedAsDescriptorZeroIsRead) {
    WriteSet("SET.ZQN", standard_);
    const auto expected = Run({"dump", "SET.ZQN"});
    ASSERT_EQ(expected.exitCode, 0) << expected.err;
    const std::string command = "cd '" + folder_.string() +
                                "' && '" ZQ_TOOL "' dump SET.ZQN <&- > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read("err.txt");
    EXPECT_EQ(Read("out.txt"), expected.out);
}

TEST_F(ZqTool, HelpAndWrongCallsShowTheUsage) {
    const auto help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("zqtool eval FILE [--decimals N | --digits N] X..."),
              std::string::npos);
    EXPECT_NE(help.out.find("zqtool dump FILE"), std::string::npos);
    EXPECT_NE(help.out.find("zqtool table FILE --from A --to B --step S"), std::string::npos);

    WriteSet("SET.ZQN", standard_);
    // clang-format off
    const std::vector<std::vector<std::string>> wrongCalls = {
        {}, {"frob"}, {"eval"}, {"eval", "SET.ZQN"}, {"dump"}, {"dump", "SET.ZQN", "1"},
        {"--help", "dump"}, {"-h"}, {"tables", "SET.ZQN"},
    };
    // clang-format on
    for (const auto& args : wrongCalls) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const auto result = Run(args);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, help.out);
    }
}

TEST_F(ZqTool, AnXThatIsNoNumberIsRefusedBeforeAnyOutput) {
    WriteSet("SET.ZQN", standard_);
    for (const char* x : {"abc", "1.5x", ""}) {
        SCOPED_TRACE(x);
        // The valid 1 comes first on purpose. A tool that converted and printed one x at a time
        // would already have written a line before it met the bad one.
        const auto result = Run({"eval", "SET.ZQN", "1", x});
        EXPECT_NE(result.exitCode, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
    }
}

// ---- table ------------------------------------------------------------------

struct GridCase {
    // Becomes part of the test's name, for which GoogleTest accepts only letters, digits and
    // underscores, and must be unique within the suite.
    const char* name;
    std::vector<std::string> bounds;  // --from, --to, --step
    // Compared as text, so the number of decimals counts: "0.0" and "0" are different results.
    std::vector<std::string> xs;      // the x column, in order
};

// Serves both TEST_P and TEST_F. Only a TEST_P body may call GetParam, as a TEST_F run has no
// parameter.
class ZqToolTable : public ZqTool, public ::testing::WithParamInterface<GridCase> {
protected:
    void SetUp() override {
        // Has to run first: it creates the folder and fills the standard set that the next steps
        // copy and write.
        ZqTool::SetUp();
        // H = G / F: undefined where F is, at x = 0.
        set_ = standard_;
        set_.hCombination = model::HGOverF;
        WriteSet("SET.ZQN", set_);
    }
    // bounds must hold from, to and step in that order. The extra arguments go last, after the
    // complete grid.
    ToolResult Table(const std::vector<std::string>& bounds,
                     std::vector<std::string> extra = {}) const {
        std::vector<std::string> args = {"table", "SET.ZQN", "--from", bounds[0],
                                         "--to",  bounds[1], "--step", bounds[2]};
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args);
    }
    model::FunctionSet set_;
};

// Each row is eval's line for the x it shows: the same values, the same texts.
TEST_P(ZqToolTable, RowsRunFromAToBAndAreEvalsLinesForTheirX) {
    const GridCase& c = GetParam();
    const auto table = Table(c.bounds);
    ASSERT_EQ(table.exitCode, 0) << table.err;
    EXPECT_EQ(table.err, "");
    auto rows = Lines(table.out);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], "x\tF(x)\tG(x)\tH(x)");
    // eval prints no header, so it is removed before the rows are compared with eval's lines.
    rows.erase(rows.begin());
    std::vector<std::string> xs;
    for (const auto& row : rows) xs.push_back(Fields(row, '\t')[0]);
    EXPECT_EQ(xs, c.xs);

    // The shown x texts are fed back to eval, which repeats them as typed, so the complete lines
    // can be compared, x column included.
    std::vector<std::string> eval = {"eval", "SET.ZQN"};
    eval.insert(eval.end(), xs.begin(), xs.end());
    EXPECT_EQ(Lines(Run(eval).out), rows);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, ZqToolTable,
    ::testing::Values(
        GridCase{"halves", {"-1", "1", "0.5"}, {"-1.0", "-0.5", "0.0", "0.5", "1.0"}},
        // 3 * 0.1 is not 0.3 in doubles; the row is 0.3 all the same, and B is in.
        GridCase{"tenths_reach_b", {"0", "0.3", "0.1"}, {"0.0", "0.1", "0.2", "0.3"}},
        GridCase{"b_off_the_grid", {"0", "1", "0.3"}, {"0.0", "0.3", "0.6", "0.9"}},
        GridCase{"downwards", {"2", "-2", "-1"}, {"2", "1", "0", "-1", "-2"}},
        GridCase{"a_is_b", {"1.5", "1.5", "-4"}, {"1.5"}},
        GridCase{"no_minus_zero", {"-0.2", "0.2", "0.1"}, {"-0.2", "-0.1", "0.0", "0.1", "0.2"}},
        GridCase{"exponents",
                 {"0", "1e-3", "2.5e-4"},
                 {"0.00000", "0.00025", "0.00050", "0.00075", "0.00100"}},
        GridCase{
            "hexadecimal_in_one_notation", {"0", "0.5", "0x1p-2"}, {"0e+00", "2.5e-01", "5e-01"}},
        // Past a double's fixed decimals: the whole column in one notation.
        GridCase{"large_x_in_one_notation",
                 {"1e14", "1.00000000000001e14", "0.5"},
                 {"1e+14", "1.000000000000005e+14", "1.00000000000001e+14"}},
        // B within a billionth of a step of A, on either side, is A's row.
        GridCase{"b_a_hair_before_a", {"1", "0.9999999999999", "1"}, {"1"}},
        // A span beyond the largest double, in few steps.
        GridCase{
            "span_past_the_largest", {"-1e308", "1e308", "1e308"}, {"-1e+308", "0e+00", "1e+308"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZqToolTable, TheLastOfManyRowsIsAPlusKTimesSNotASumOfSteps) {
    const auto table = Table({"0", "100", "0.001"});
    ASSERT_EQ(table.exitCode, 0) << table.err;
    const auto rows = Lines(table.out);
    ASSERT_EQ(rows.size(), 1u + 100001);
    // Index 0 is the header, so the row for k is at 1 + k, and 33333 * 0.001 is 33.333. Adding the
    // step 33333 times would instead pile up a rounding error with each addition.
    EXPECT_EQ(Fields(rows[1 + 33333], '\t')[0], "33.333");
    EXPECT_EQ(Fields(rows.back(), '\t')[0], "100.000");
}

TEST_F(ZqToolTable, CsvHasAHeaderAndLeavesValuesWithoutValueEmpty) {
    const auto text = Lines(Table({"-1", "3", "0.5"}).out);
    const auto csv = Table({"-1", "3", "0.5"}, {"--csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    const auto rows = Lines(csv.out);
    ASSERT_EQ(rows.size(), text.size());
    EXPECT_EQ(rows[0], "x,F(x),G(x),H(x)");
    // Index 3 is the third grid point: -1.0, -0.5, then 0.0.
    EXPECT_EQ(rows[3], "0.0,,0,");  // F and H = G / F have no value at 0
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // The expected fields come from the text table of the same grid, with "undefined" blanked
        // out, so the two formats may differ in nothing else.
        std::vector<std::string> expected = Fields(text[i], '\t');
        for (auto& field : expected) {
            if (field == "undefined") field.clear();
        }
        auto fields = Fields(rows[i], ',');
        fields.resize(4);  // getline drops an empty last field
        EXPECT_EQ(fields, expected) << rows[i];
    }
}

TEST_F(ZqToolTable, DigitsRoundEachValueToThatManySignificantDigits) {
    // F = -0.25x^2 - 0.5x + 1, G = (x + 2)(3x + 4)(5x), H = G / F: at 0.1 they
    // are 0.9475, 4.515 and 4.7651...; at 0.5 and 1.5 a double holds them exactly.
    const struct {
        int digits;
        std::vector<std::string> bounds;
        std::vector<std::vector<std::string>> rows;
    } cases[] = {
        {1, {"0.1", "0.1", "1"}, {{"0.1", "0.9", "5", "5"}}},
        {4, {"0.1", "0.1", "1"}, {{"0.1", "0.9475", "4.515", "4.765"}}},
        {17,
         {"0.5", "1.5", "1"},
         {{"0.5", "0.6875", "34.375", "50"}, {"1.5", "-0.3125", "223.125", "-714"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        const auto table = Table(c.bounds, {"--digits", std::to_string(c.digits)});
        ASSERT_EQ(table.exitCode, 0) << table.err;
        const auto rows = Lines(table.out);
        ASSERT_EQ(rows.size(), 1 + c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(Fields(rows[1 + i], '\t'), c.rows[i]);
        }
    }
}

// Fixed decimals down every column, for a worksheet; large values, past a
// double's precision, as shortest.
TEST_F(ZqToolTable, DecimalsGiveEveryValueThatManyDecimals) {
    const struct {
        int decimals;
        std::vector<std::string> row;  // at x = 0.5: F, G = 34.375, H = G / F
    } cases[] = {{0, {"0.5", "1", "34", "50"}},
                 {2, {"0.5", "0.69", "34.38", "50.00"}},
                 {4, {"0.5", "0.6875", "34.3750", "50.0000"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decimals);
        const auto table = Table({"0.5", "0.5", "1"}, {"--decimals", std::to_string(c.decimals)});
        ASSERT_EQ(table.exitCode, 0) << table.err;
        const auto rows = Lines(table.out);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(Fields(rows[1], '\t'), c.row);
    }
}

// A grid of a million rows starts printing and one more is refused. The
// reader takes the first rows only, so the tool stops at its next write.
TEST_F(ZqToolTable, AMillionRowsAreTheMost) {
    const struct {
        const char* bounds;
        std::vector<std::string> firstRows;  // none when refused
    } cases[] = {
        {"--from 1 --to 1e6 --step 1", {"x,F(x),G(x),H(x)", "1,0.25,105,420"}},
        {"--from 0 --to 99999.9 --step 0.1", {"x,F(x),G(x),H(x)", "0.0,,0,"}},
        {"--from 0 --to 1e6 --step 1", {}},
        {"--from 0 --to 100000 --step 0.1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bounds);
        const std::string command = "cd '" + folder_.string() +
                                    "' && '" ZQ_TOOL "' table SET.ZQN --csv " + c.bounds +
                                    " 2> err.txt | head -n 2 > first.txt";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(Lines(Read("first.txt")), c.firstRows);
        const bool refused = Read("err.txt").rfind("zqtool: table: ", 0) == 0;
        EXPECT_EQ(refused, c.firstRows.empty()) << Read("err.txt");
    }
}

// Refused before the file is read: nothing on standard output, one line.
TEST_F(ZqToolTable, WrongCallsAreRefusedWithExitTwoAndOneLine) {
    // clang-format off
    const std::vector<std::vector<std::string>> calls = {
        {"--step", "0"},                              // never reaches B
        {"--step", "-0.0"},
        {"--step", "-1"},                             // away from B
        {"--from", "5", "--step", "0.5"},             // 5 to 1 upwards
        {"--to", "1e6", "--step", "1"},               // 1,000,001 rows
        {"--from", "-1e308", "--to", "1e308"},        // the span overflows
        {"--to", "1e-300", "--step", "-1e-300"},      // away from B, by tiny numbers
        {"--step", "1e-300"},
        {"--from", "abc"},
        {"--to", "1.5x"},
        {"--step", ""},
        {"--from", "inf"},
        {"--to", "nan"},
        {"--digits", "0"},
        {"--digits", "18"},
        {"--digits", "4.5"},
        {"--decimals", "16"},
        {"--decimals", "-1"},
        {"--digits", "3", "--decimals", "2"},
        {"--bogus"},
        {"--csv", "OTHER.ZQN"},                       // two files
        {"--to"},                                     // a value missing at the end
    };
    // clang-format on
    for (const auto& extra : calls) {
        SCOPED_TRACE(::testing::PrintToString(extra));
        // Later options override the defaults before them.
        std::vector<std::string> args = {"table", "SET.ZQN", "--from", "0",
                                         "--to",  "1",       "--step", "0.25"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto result = Run(args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
        EXPECT_EQ(result.err.rfind("zqtool: table: ", 0), 0u) << result.err;
    }
    for (const auto& missing : std::vector<std::vector<std::string>>{
             {"table", "SET.ZQN", "--from", "0", "--to", "1"},
             {"table", "--from", "0", "--to", "1", "--step", "1"}}) {
        SCOPED_TRACE(::testing::PrintToString(missing));
        const auto result = Run(missing);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
    }
    const auto noFile = Run({"table", "MISSING.ZQN", "--from", "0", "--to", "1", "--step", "1"});
    EXPECT_EQ(noFile.exitCode, 1);
    EXPECT_EQ(noFile.out, "");
    EXPECT_NE(noFile.err.find("MISSING.ZQN"), std::string::npos) << noFile.err;
}

// A full disk is a failure, not a table or a value that went nowhere.
TEST_F(ZqToolTable, OutputThatCannotBeWrittenEndsWithExitOne) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // A table long enough that it fails while written, not at the end.
    for (const char* call :
         {"table SET.ZQN --from 0 --to 10 --step 0.5",
          "table SET.ZQN --from 0 --to 100000 --step 0.5", "eval SET.ZQN 1 2 3"}) {
        SCOPED_TRACE(call);
        const std::string command = "cd '" + folder_.string() + "' && '" ZQ_TOOL "' " + call +
                                    " > /dev/full 2> err.txt";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_EQ(Lines(Read("err.txt")).size(), 1u) << Read("err.txt");
        EXPECT_NE(Read("err.txt").find("No space left on device"), std::string::npos)
            << Read("err.txt");
    }
}

}  // namespace

#endif  // ZQ_TOOL

// zqtool points on sets made with the editor, as a teacher makes them,
// against roots, turns and meetings worked out here in long double.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "model/function_set.hpp"
#include "support/program_session.hpp"
#include "support/shell_command.hpp"

#ifdef ZQ_TOOL

namespace {

using testing_support::RunShellCommand;
using testing_support::ShellQuoted;

// One parsed line of the CSV output. kind and curve hold the text exactly as printed, and
// ExpectPoints compares them by content with the literals in Expected.
struct Row {
    std::string kind, curve;
    double x = 0, y = 0;
};

// No y is stored here: ExpectPoints works it out from the curve at the x the tool listed. The
// pointers are to string literals, so copies of an Expected stay valid.
struct Expected {
    const char* kind;
    const char* curve;
    double x;
};

using Curve = std::function<long double(long double)>;

// Bisection: g must change sign between a and b, and the half that keeps the change is kept. For
// x^2 - 2 - sin x on -2 to 0, g(-2) is about 2.91 and g(-1) about -0.16; the signs differ, so b
// becomes -1 and the next middle is -1.5. An exact zero counts as not negative.
double RootOf(const Curve& g, long double a, long double b) {
    // Far more halvings than a long double has bits, so the ends close up as far as the type
    // allows; further rounds do no harm.
    for (int i = 0; i < 200; ++i) {
        const long double m = (a + b) / 2;
        ((g(m) < 0) == (g(a) < 0) ? a : b) = m;
    }
    return static_cast<double>((a + b) / 2);
}

// A newline at the end adds no empty line: "a\nb\n" gives two lines and empty text none, so the
// size is the number of lines printed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class ZqToolPoints : public testing_support::ProgramFolder {
protected:
    // args goes to the shell unquoted, so that one string splits into several arguments; it must
    // hold no characters special to the shell. The cd lets tests name files without a path.
    testing_support::CommandResult Tool(const std::string& args) const {
        return RunShellCommand("cd " + ShellQuoted(Path("").string()) + " && " +
                               ShellQuoted(ZQ_TOOL) + " points " + args);
    }

    // The checks are EXPECTs, so a failed call is recorded and whatever rows it printed are still
    // returned for ExpectPoints to compare.
    std::vector<Row> Csv(const std::string& args) const {
        const auto result = Tool(args + " --csv");
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const auto lines = Lines(result.out);
        std::vector<Row> rows;
        // Keeps lines[0] below from reading past an empty vector.
        if (lines.empty()) return rows;
        EXPECT_EQ(lines[0], "kind,curve,x,y");
        for (std::size_t i = 1; i < lines.size(); ++i) {
            std::istringstream in(lines[i]);
            Row row;
            std::string x, y;
            std::getline(in, row.kind, ',');
            std::getline(in, row.curve, ',');
            std::getline(in, x, ',');
            std::getline(in, y, ',');
            row.x = std::strtod(x.c_str(), nullptr);
            row.y = std::strtod(y.c_str(), nullptr);
            rows.push_back(row);
        }
        return rows;
    }
};

// Each expected point is listed once, of its kind and curve, near its x (a
// root or meeting to a few six-byte units, a turn as its flatness allows),
// with the curve's value there; nothing else is listed; rows go by x.
void ExpectPoints(const std::vector<Row>& rows, const std::vector<Expected>& expected,
                  const std::function<double(const std::string&, double)>& valueOf) {
    // Together with the one match asked for each expected point below, equal counts leave no room
    // for an extra row.
    EXPECT_EQ(rows.size(), expected.size());
    // Equal x is allowed: in the lesson F's minimum and a root of G are both at 0, and their order
    // is left open.
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1].x, rows[i].x);
    for (const Expected& e : expected) {
        SCOPED_TRACE(testing::Message() << e.kind << " of " << e.curve << " at " << e.x);
        const bool turn = std::string(e.kind) == "minimum" || std::string(e.kind) == "maximum";
        // For a root at pi this is 4 * 3.14 * 2^-39, about 2.3e-11; at 0 only about 1e-30 is left,
        // so that root must be all but exact. A turn gets more because the curve is flat there:
        // 2e-5 beside the minimum of x^2 changes the value by only 4e-10.
        const double tolerance = turn ? 2e-5 : 4 * std::ldexp(std::fabs(e.x) + 1e-30, -39) + 1e-30;
        int matches = 0;
        for (const Row& row : rows) {
            if (row.kind != e.kind || row.curve != e.curve || std::fabs(row.x - e.x) > tolerance)
                continue;
            ++matches;
            // "F=G" names two curves, which have the same value where they meet, so F stands for
            // both. Passed on unchanged, it would fall through to H's formula in the lesson's
            // valueOf.
            const double value = valueOf(row.curve == "F=G" ? "F" : row.curve, row.x);
            // The value is taken at the listed x, not the expected one, so a turn's wider
            // tolerance in x does not loosen this check. The margin is relative above 1 and
            // absolute below.
            EXPECT_NEAR(row.y, value, 1e-9 * std::max(1.0, std::fabs(value)));
        }
        // 0 means the point is missing, 2 that it is listed twice.
        EXPECT_EQ(matches, 1);
    }
}

// The lesson of docs/teaching.md: F = x^2 - 2, G = sin x, H = F - G, x from
// -6 to 6, made with the editor and the plot parameters, saved with J.
constexpr const char* kLessonKeys =
    "D1<Right><Right>0<Right><Right>0<Right>1<Right><Right><Right><Right><Right>-2<Enter>"
    "E<Down><Enter>F<Down><Enter>K-6<Down>6<Down>-4<Down>4<Down>200<Enter><Enter>JH";

TEST_F(ZqToolPoints, TheLessonsCurvesTurnsAndMeetingsAreWhereTheyAre) {
    ASSERT_EQ(Run(kLessonKeys).exitCode, 0);
    const double pi = std::numbers::pi;
    const Curve difference = [](long double x) { return x * x - 2 - std::sin(x); };
    // H = F - G is zero exactly where F and G meet, so these two serve as H's roots and as the
    // crossings. The difference is -2 at 0 and positive at -2 and 2, which gives each bracket its
    // change of sign.
    const double left = RootOf(difference, -2, 0), right = RootOf(difference, 0, 2);
    // The slope of H, 2x - cos x, goes from -1 at 0 to about 1.46 at 1. It rises everywhere, so H
    // has this one turn and it is a minimum.
    const double hTurn = RootOf([](long double x) { return 2 * x - std::cos(x); }, 0, 1);
    const std::vector<Expected> expected = {
        {"root", "F", -std::sqrt(2.0)},
        {"root", "F", std::sqrt(2.0)},
        {"minimum", "F", 0},
        {"root", "G", -pi},
        {"root", "G", 0},
        {"root", "G", pi},
        {"maximum", "G", -1.5 * pi},
        {"minimum", "G", -0.5 * pi},
        {"maximum", "G", 0.5 * pi},
        {"minimum", "G", 1.5 * pi},
        {"root", "H", left},
        {"root", "H", right},
        {"minimum", "H", hTurn},
        {"crossing", "F=G", left},
        {"crossing", "F=G", right},
    };
    const auto valueOf = [](const std::string& curve, double x) {
        if (curve == "F") return x * x - 2;
        if (curve == "G") return std::sin(x);
        return x * x - 2 - std::sin(x);
    };
    ExpectPoints(Csv("DEFAULT.ZQN --plot N"), expected, valueOf);

    // Plot O draws F and G: H's points go, the meetings stay.
    std::vector<Expected> fAndG;
    // Only the three points of H itself go; the crossings carry the curve name "F=G" and stay,
    // which leaves 12 of the 15.
    for (const Expected& e : expected)
        if (std::string(e.curve) != "H") fAndG.push_back(e);
    ExpectPoints(Csv("DEFAULT.ZQN --plot O"), fAndG, valueOf);
}

TEST_F(ZqToolPoints, ASineMadeWithTheEditorHasItsRootsAtTheMultiplesOfPi) {
    ASSERT_EQ(Run("E<Down><Enter>JH").exitCode, 0);  // G = sin x, x from -9.999 to 9.999
    std::vector<Expected> expected;
    // 3 pi is about 9.42 and inside the window, 4 pi about 12.57 and outside: seven roots.
    for (int k = -3; k <= 3; ++k) expected.push_back({"root", "G", k * std::numbers::pi});
    // Turns run from -2.5 pi to 2.5 pi, as 3.5 pi is about 11. Even k gives a maximum (k = 0 is
    // pi/2); for k = -3 the remainder is -1, not 0, so it is rightly a minimum.
    for (int k = -3; k <= 2; ++k)
        expected.push_back({k % 2 == 0 ? "maximum" : "minimum", "G", (k + 0.5) * std::numbers::pi});
    ExpectPoints(Csv("DEFAULT.ZQN --plot m"), expected,
                 [](const std::string&, double x) { return std::sin(x); });
}

TEST_F(ZqToolPoints, TheTextSaysEachPointInASentence) {
    ASSERT_EQ(Run("H").exitCode, 0);
    const auto result = Tool("STANDARD.ZQN --plot L");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    const auto lines = Lines(result.out);
    // An ASSERT, because the lines are read by index from here on.
    ASSERT_EQ(lines.size(), 5u) << result.out;
    EXPECT_EQ(lines[0], "Plot L of STANDARD.ZQN, x from -9.999 to 9.999:");
    // Either wording of a root is accepted. The whole line must match, leading blanks included,
    // and the second group is x.
    const std::regex root(R"(  F\(x\) (= 0|crosses 0) at x = (-?[0-9.]+))");
    std::smatch match;
    for (const auto& [line, truth] :
         {std::pair{lines[1], -1 - std::sqrt(5.0)}, std::pair{lines[3], -1 + std::sqrt(5.0)}}) {
        ASSERT_TRUE(std::regex_match(line, match, root)) << line;
        EXPECT_NEAR(std::stod(match[2]), truth, 1e-10) << line;
        // The length counts sign and point: 1.2360679775 is just 12 characters, which means ten
        // decimals.
        EXPECT_GE(match[2].length(), 12) << line;  // the digits a six-byte root has
    }
    EXPECT_EQ(lines[2], "  F(x) has a maximum at x = -1, where F(x) = 1.25");
    EXPECT_EQ(lines[4], "3 points of interest.");
}

TEST_F(ZqToolPoints, APolarPlotSaysPlainlyThatNoneAreListed) {
    model::FunctionSet set{};
    model::SetStandardValues(set);
    set.coordMode = 'P';
    const auto image = model::EncodeFunctionSet(set);
    WriteBytes("DEFAULT.ZQN", {image.begin(), image.end()});
    const auto text = Tool("DEFAULT.ZQN --plot O");
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.out,
              "Plot O of DEFAULT.ZQN is a polar plot: points of interest are listed for "
              "rectangular plots only.\n");
    // Csv() cannot be used here, as it expects an empty standard error. The header is still
    // printed, so a reader of the CSV gets a table with no rows, and the reason goes to standard
    // error.
    const auto csv = Tool("DEFAULT.ZQN --plot O --csv");
    EXPECT_EQ(csv.exitCode, 0);
    EXPECT_EQ(csv.out, "kind,curve,x,y\n");
    EXPECT_EQ(csv.err, "zqtool: points: plot O is polar: none are listed\n");
}

TEST_F(ZqToolPoints, AWrongCallIsRefusedWithOneLine) {
    ASSERT_EQ(Run("H").exitCode, 0);
    struct Case {
        const char* args;
        int exitCode;
        const char* err;
    };
    const Case cases[] = {
        {"STANDARD.ZQN", 2, "zqtool: points: no plot: --plot L, M, N or O\n"},
        {"--plot N", 2, "zqtool: points: no function file\n"},
        {"STANDARD.ZQN --plot K", 2, "zqtool: points: unknown plot letter K (L, M, N or O)\n"},
        {"STANDARD.ZQN --plot", 2, "zqtool: points: --plot needs a value\n"},
        {"STANDARD.ZQN --plot N --plot O", 2, "zqtool: points: one --plot only\n"},
        {"STANDARD.ZQN --plot N --svg", 2, "zqtool: points: unknown option --svg\n"},
        {"STANDARD.ZQN DEFAULT.ZQN --plot N", 2,
         "zqtool: points: one function file only (STANDARD.ZQN, DEFAULT.ZQN)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto result = Tool(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
    }
    // A file that is not there exits with 1, unlike the wrong calls above with 2; only the number
    // of lines is fixed here, not the wording.
    const auto missing = Tool("NOSUCH.ZQN --plot N");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(Lines(missing.err).size(), 1u) << missing.err;
    EXPECT_EQ(missing.out, "");
}

}  // namespace

#endif

// zqtool listen: the WAV file it writes, heard through its samples, and the
// output it replaces only whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "model/function_set.hpp"
#include "support/program_session.hpp"
#include "support/shell_command.hpp"

#ifdef ZQ_TOOL

namespace {

using testing_support::RunShellCommand;
using testing_support::ShellQuoted;

// Held as a double so that frame counts and times worked out from it stay fractional. ReadWave
// expects the same 44100 in the header, so a wave that passes there can be timed with this.
constexpr double kRate = 44100;

// Builds the number from its highest byte down, so the byte at the lowest offset ends up least
// significant: 44 AC 00 00 in hex gives 0xAC44, 44100. The caller must keep at + count within the
// string, and count to 4 at most.
std::uint32_t Little(const std::string& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The left and right samples of a 16-bit stereo WAV, read by its header.
struct Wave {
    std::vector<double> left, right;
};

// Offsets are fixed, for a 44-byte header with the data chunk straight after the format. The
// checks are EXPECT because ASSERT cannot be used in a function that returns a value, so reading
// goes on after a mismatch.
Wave ReadWave(const std::string& bytes) {
    Wave wave;
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 4), "WAVE");
    EXPECT_EQ(Little(bytes, 22, 2), 2u);
    EXPECT_EQ(Little(bytes, 24, 4), 44100u);
    EXPECT_EQ(Little(bytes, 34, 2), 16u);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    const std::size_t size = Little(bytes, 40, 4);
    // The data must run exactly to the end of the file, with no chunk after it.
    EXPECT_EQ(size + 44, bytes.size());
    for (std::size_t at = 44; at + 4 <= bytes.size(); at += 4) {
        // Going through int16_t restores the sign: 0xFFFF becomes -1, not 65535. Without it there
        // would be no zero crossings to count.
        wave.left.push_back(static_cast<std::int16_t>(Little(bytes, at, 2)));
        wave.right.push_back(static_cast<std::int16_t>(Little(bytes, at + 2, 2)));
    }
    return wave;
}

// Hz over frames from..to, from the upward zero crossings of both channels.
double Frequency(const Wave& w, std::size_t from, std::size_t to) {
    std::vector<double> ups;
    for (std::size_t i = from + 1; i < to; ++i) {
        // Summing the channels keeps the tone measurable wherever it sits, even when one side is
        // almost silent.
        const double a = w.left[i - 1] + w.right[i - 1], b = w.left[i] + w.right[i];
        // The crossing is placed between the two frames by a straight line: a = -1 and b = 3 give
        // a quarter of a frame past i - 1. As a is below 0 and b is not, the divisor is never 0.
        if (a < 0 && b >= 0) ups.push_back(static_cast<double>(i - 1) + a / (a - b));
    }
    if (ups.size() < 2) return 0;
    // Crossings bound periods, so n of them span n - 1.
    return static_cast<double>(ups.size() - 1) / ((ups.back() - ups.front()) / kRate);
}

// The range must hold at least one frame and end within v; an empty one would divide 0 by 0.
double Rms(const std::vector<double>& v, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += v[i] * v[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// 0 all left, 1 all right.
double Across(const Wave& w, std::size_t from, std::size_t to) {
    // The angle depends on the ratio of the two levels, not on loudness: equal levels give 45
    // degrees, which is 0.5.
    return std::atan2(Rms(w.right, from, to), Rms(w.left, from, to)) / (std::numbers::pi / 2);
}

// Each test puts a function file in the folder, runs the tool there through the shell, then judges
// the exit code, the messages and the files left behind.
class ZqToolListen : public testing_support::ProgramFolder {
protected:
    testing_support::CommandResult Tool(const std::string& args) const {
        // Running inside the folder lets tests use bare file names, which the messages then
        // repeat. The args go in unquoted, so the shell splits them into words.
        return RunShellCommand("cd " + ShellQuoted(Path("").string()) + " && " +
                               ShellQuoted(ZQ_TOOL) + " listen " + args);
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path("")))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified; sorting makes two listings comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // F(x) = x over x from 1 to 10, values from 0 to 10.
    void WriteLine(const std::string& name) const {
        model::FunctionSet set{};
        model::SetStandardValues(set);
        model::FormSlot& slot = model::SlotOf(set.fDef, model::PolynomialForm);
        slot.coef.fill(model::ToReal48(0));
        slot.expNum.fill(model::ToReal48(1));
        slot.expDen.fill(model::ToReal48(1));
        // Must follow the fill with zeros: this leaves one term, with coefficient 1 and exponent
        // 1/1.
        slot.coef[1] = model::ToReal48(1);
        set.fForm = model::PolynomialForm;
        set.xMin = model::ToReal48(1);
        set.xMax = model::ToReal48(10);
        set.yMin = model::ToReal48(0);
        set.yMax = model::ToReal48(10);
        const auto image = model::EncodeFunctionSet(set);
        WriteBytes(name, {image.begin(), image.end()});
    }
};

// Stretch by stretch of x the pitch is the value's (200 Hz at 0, three
// octaves up at 10, evenly in octaves) and the sound moves left to right.
TEST_F(ZqToolListen, AWaveOfARisingLineRisesInPitchAndMovesFromLeftToRight) {
    WriteLine("LINE.ZQN");
    const auto result = Tool("LINE.ZQN --plot L -o line.wav");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out + result.err, "");
    const Wave wave = ReadWave(Read("line.wav"));
    const double sweep = 2.5 * kRate;
    // Stops here if the wave is too short, since the windows below index the samples unchecked.
    ASSERT_GE(static_cast<double>(wave.left.size()), sweep);
    double lastPitch = 0, lastAcross = -1;
    for (int stretch = 0; stretch < 9; ++stretch) {
        // Middle of each ninth, so x runs 1.5, 2.5 and so on to 9.5, and the window of 0.02 either
        // side, 0.1 seconds in all, stays inside the sweep.
        const double u = (stretch + 0.5) / 9;  // across the window
        SCOPED_TRACE(testing::Message() << "x = " << 1 + 9 * u);
        const auto from = static_cast<std::size_t>(sweep * (u - 0.02));
        const auto to = static_cast<std::size_t>(sweep * (u + 0.02));
        const double pitch = Frequency(wave, from, to);
        // At x = 1.5 this expects 200 * 8^0.15, about 273 Hz; at 9.5, about 1442 Hz.
        EXPECT_NEAR(pitch, 200 * std::pow(8.0, (1 + 9 * u) / 10), 0.02 * pitch);
        EXPECT_GT(pitch, lastPitch);
        const double across = Across(wave, from, to);
        EXPECT_NEAR(across, u, 0.03);
        EXPECT_GT(across, lastAcross);
        lastPitch = pitch;
        lastAcross = across;
    }
}

// Each curve the plot draws has a sweep of its own, with a pause between.
TEST_F(ZqToolListen, EachDrawnCurveSoundsInTurn) {
    ASSERT_EQ(Run("H").exitCode, 0);
    const struct {
        const char* letter;
        double curves;
    } cases[] = {{"L", 1}, {"M", 1}, {"N", 3}, {"O", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        const auto result = Tool(std::string("STANDARD.ZQN --plot ") + c.letter + " -o s.wav");
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const Wave wave = ReadWave(Read("s.wav"));
        const double seconds = static_cast<double>(wave.left.size()) / kRate;
        // Pauses fall only between curves: N expects 3 * 2.5 + 2 * 0.25 = 8 seconds, give or take
        // 0.15.
        EXPECT_NEAR(seconds, c.curves * 2.5 + (c.curves - 1) * 0.25, 0.05 * c.curves);
    }
}

TEST_F(ZqToolListen, TheOutputIsReplacedWholeOrLeftAsItWas) {
    WriteLine("LINE.ZQN");
    WriteText("old.wav", "old");
    ASSERT_EQ(Tool("LINE.ZQN --plot L -o old.wav").exitCode, 0);
    EXPECT_EQ(Read("old.wav").substr(0, 4), "RIFF");
    // A folder is never replaced, and nothing is left beside it.
    std::filesystem::create_directory(Path("box.wav"));
    // Taken once the folder exists, so any temporary left by the refused call would show as a
    // difference.
    const auto before = Entries();
    const auto box = Tool("LINE.ZQN --plot L -o box.wav");
    EXPECT_EQ(box.exitCode, 1);
    EXPECT_EQ(box.err, "zqtool: box.wav: cannot be written: it is a folder\n");
    EXPECT_TRUE(std::filesystem::is_directory(Path("box.wav")));
    EXPECT_EQ(Entries(), before);
}

TEST_F(ZqToolListen, AWrongCallIsRefusedWithOneLine) {
    WriteLine("LINE.ZQN");
    struct Case {
        const char* args;
        const char* err;
    };
    // Each row has one fault, and the whole of stderr must match, so a second message would fail
    // too.
    const Case cases[] = {
        {"LINE.ZQN --plot L", "zqtool: listen: no output: -o OUT.wav\n"},
        {"LINE.ZQN -o a.wav", "zqtool: listen: no plot: --plot L, M, N or O\n"},
        {"LINE.ZQN --plot Q -o a.wav", "zqtool: listen: unknown plot letter Q (L, M, N or O)\n"},
        {"LINE.ZQN --plot L -o a.mp3", "zqtool: listen: a.mp3: the output ends in .wav\n"},
        {"LINE.ZQN --plot L -o", "zqtool: listen: -o needs a value\n"},
        {"--plot L -o a.wav", "zqtool: listen: no function file\n"},
        {"LINE.ZQN --plot L --loud -o a.wav", "zqtool: listen: unknown option --loud\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto result = Tool(c.args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err, c.err);
    }
    // Checked after all the rows, several of which name a.wav as output.
    EXPECT_FALSE(Exists("a.wav"));
    EXPECT_FALSE(Exists("a.mp3"));
    // Here the call itself is well formed and only the input is absent, so the exit code is 1, as
    // for the folder above, and not the 2 of a wrong call.
    const auto missing = Tool("NOSUCH.ZQN --plot L -o a.wav");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_FALSE(Exists("a.wav"));
}

}  // namespace

#endif

// Files from elsewhere guarantee nothing: any function set, calibration or
// document must run through every screen without a fault.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "model/function_set.hpp"
#include "support/program_session.hpp"
#include "support/random_bytes.hpp"

namespace {

using testing_support::ProgramFolder;
using testing_support::RandomBytes;

// Every screen that shows or draws the set, in both coordinate modes.
constexpr const char* kEveryScreen =
    "l<Enter>m<Enter>n<Enter>o<Enter>"
    "d<Esc>e<Esc>f<Esc>"
    "k<Down><Down><Down><Down><Down>p<Esc>"
    "l<Enter>n<Enter>"
    "k<Down><Down><Down><Down><Down>r<Esc>o<Enter>jh";

class DamagedFiles : public ProgramFolder {
protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        keepSnapshots_ = false;
    }
};

// Each of 24 seeded sets runs every screen; the seeds are dealt to eight
// tests of three, so that each stays short.
class AnyFunctionSet : public DamagedFiles, public ::testing::WithParamInterface<unsigned> {};

TEST_P(AnyFunctionSet, IsPlottedEditedAndSaved) {
    for (unsigned seed = GetParam() * 3 + 1; seed <= GetParam() * 3 + 3; ++seed) {
        WriteBytes("DEFAULT.ZQN", testing_support::RandomFunctionSetBytes(seed));
        const auto result = Run(kEveryScreen);
        EXPECT_EQ(result.exitCode, 0) << "seed " << seed << "\n" << result.errorOutput;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, AnyFunctionSet, ::testing::Range(0u, 8u));

TEST_F(DamagedFiles, ExtremeWindowsAndPointCountsEndTheirTraces) {
    const struct {
        double xMin, xMax, yMin, yMax;
        std::int16_t points;
        char mode;
    } cases[] = {
        {5, 5, -1, 1, 25, 'R'},            // an empty x range
        {-1, 1, 3, 3, 25, 'R'},            // no height
        {-1, 1, 0, 0, 25, 'P'},            // a polar window of radius 0
        {1e30, 1e30 + 1, -1, 1, 25, 'R'},  // steps too small to move x
        {-1e38, 1e38, -1e38, 1e38, 1001, 'R'},
        {-1e38, 1e38, -1e38, 1e38, 1001, 'P'},
        {-1, 1, -1, 1, 0, 'R'},
        {-1, 1, -1, 1, -5, 'P'},
        {-1, 1, -1, 1, 32767, 'R'},
        {-1e-30, 1e-30, -1e-30, 1e-30, 25, 'R'},
    };
    for (const auto& c : cases) {
        model::FunctionSet set{};
        model::SetStandardValues(set);
        set.xMin = model::ToReal48(c.xMin);
        set.xMax = model::ToReal48(c.xMax);
        set.yMin = model::ToReal48(c.yMin);
        set.yMax = model::ToReal48(c.yMax);
        set.pointCount = c.points;
        set.coordMode = c.mode;
        const auto bytes = model::EncodeFunctionSet(set);
        WriteBytes("DEFAULT.ZQN", {bytes.begin(), bytes.end()});
        const auto result = Run("l<Enter>n<Enter>o<Enter>h");
        EXPECT_EQ(result.exitCode, 0) << c.xMin << " " << c.xMax << " " << c.points << c.mode;
    }
}

TEST_F(DamagedFiles, AnyCalibrationDrawsEveryScreen) {
    for (unsigned seed = 100; seed <= 112; ++seed) {
        WriteBytes("ZQCAL.DAT", RandomBytes(144, seed));
        const auto result = Run(std::string("p<Enter><Enter>") + kEveryScreen);
        EXPECT_EQ(result.exitCode, 0) << "seed " << seed << "\n" << result.errorOutput;
    }
}

TEST_F(DamagedFiles, DocumentsOfAnyBytesArePagedLineByLine) {
    const std::string binary = [] {
        std::string text;
        for (int i = 0; i < 4000; ++i) text.push_back(static_cast<char>(i * 37 % 256));
        return text;
    }();
    const std::string cases[] = {binary, std::string(5000, '\0'), std::string(300, 'x'),
                                 "\x1A", "\r\r\r\n\n\n",          std::string(100, '\b') + "\a\t"};
    for (const std::string& text : cases) {
        WriteText("ZQ_INTRO.TXT", text);
        // Enough enters for any of these to reach its end.
        std::string keys = "a";
        for (int i = 0; i < 200; ++i) keys += "<Enter>";
        const auto result = Run(keys);
        EXPECT_EQ(result.exitCode, 3) << text.size();
        EXPECT_EQ(result.errorOutput.find("Runtime error"), std::string::npos);
    }
}

TEST_F(DamagedFiles, AHugeLineIsReadWithoutKeepingIt) {
    // A sparse file: one line of NUL bytes, far larger than any screen.
    constexpr off_t kSize = 256LL << 20;
    WriteText("ZQ_INTRO.TXT", "");
    ASSERT_EQ(::truncate(Path("ZQ_INTRO.TXT").c_str(), kSize), 0);
    const auto result = Run("a<Enter>h");
    EXPECT_EQ(result.exitCode, 0);
}

}  // namespace

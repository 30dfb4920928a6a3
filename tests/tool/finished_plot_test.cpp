// zqtool render's run of the plot screen, in this process: the recording it
// keeps is the whole of the finished picture, for a spread of function sets.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "golden/golden_cases.hpp"
#include "graphics/standard_frame.hpp"
#include "model/calibration_record.hpp"
#include "platform/drawing_recorder.hpp"
#include "platform/machine.hpp"
#include "tool/finished_plot.hpp"

namespace {

using namespace platform;

int Differences(const Image& a, const Image& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
}

// Everything the recording holds for the shown page, painted afresh.
Image Replayed(const tool::FinishedPlot& plot) {
    Image image(kScreenWidth * kScreenHeight, 0);
    for (const DrawnShape& shape : plot.recording) {
        if (shape.page == plot.page) PaintShape({image, kScreenWidth, kScreenHeight}, shape);
    }
    return image;
}

bool SameShape(const DrawnShape& a, const DrawnShape& b) {
    return a.kind == b.kind && a.page == b.page && a.colour == b.colour && a.x1 == b.x1 &&
           a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// How many of the shapes that show are not recorded ones, in the order drawn:
// pixels the recording did not explain.
std::size_t Unexplained(const std::vector<DrawnShape>& visible,
                        const std::vector<DrawnShape>& recording) {
    std::size_t next = 0, unexplained = 0;
    for (const DrawnShape& shape : visible) {
        std::size_t at = next;
        while (at < recording.size() && !SameShape(recording[at], shape)) ++at;
        if (at == recording.size()) {
            ++unexplained;
        } else {
            next = at + 1;
        }
    }
    return unexplained;
}

// The golden cases that plot without keys typed ahead, by their index.
std::vector<std::size_t> Spread() {
    std::vector<std::size_t> spread;
    const auto& cases = golden::GoldenCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (!cases[i].typedAhead) spread.push_back(i);
    }
    return spread;
}

std::string CaseName(const ::testing::TestParamInfo<std::size_t>& info) {
    std::string name = golden::GoldenCases()[info.param].name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

class FinishedPlots : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FinishedPlots, TheRecordingPaintsTheFinishedPictureAndNothingAfterIt) {
    const golden::GoldenCase c = golden::GoldenCases()[GetParam()];
    model::CalibrationRecord calibration{};
    graphics::SetDefaultCalibration(calibration, 639, 349);
    if (c.calibration) {
        std::array<std::uint8_t, model::kCalibrationRecordSize> bytes{};
        std::copy_n(c.calibration->begin(), bytes.size(), bytes.begin());
        calibration = model::DecodeCalibrationRecord(bytes);
    }
    for (const char mode : {'R', 'P'}) {
        model::FunctionSet set = c.set;
        set.coordMode = mode;
        for (const char letter : {'L', 'M', 'N', 'O'}) {
            SCOPED_TRACE(c.name + " " + mode + " " + letter);
            const tool::PlotRun run = tool::DrawFinishedPlot(calibration, letter, set);
            ASSERT_TRUE(run.plot);
            EXPECT_EQ(run.plot->page, 1);
            // The screen's closing clear would leave a black replay.
            EXPECT_EQ(Differences(Replayed(*run.plot), run.plot->picture), 0);
            EXPECT_FALSE(RecorderInstalled());
            // What a vector picture is drawn from: recorded shapes only,
            // fewer than all (the erased progress bar), painting the same.
            tool::FinishedPlot shown = *run.plot;
            shown.recording = VisibleShapes(run.plot->recording, run.plot->page, run.plot->picture);
            EXPECT_EQ(Unexplained(shown.recording, run.plot->recording), 0u);
            EXPECT_LT(shown.recording.size(), run.plot->recording.size());
            EXPECT_EQ(Differences(Replayed(shown), run.plot->picture), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(GoldenCases, FinishedPlots, ::testing::ValuesIn(Spread()), CaseName);

TEST(FinishedPlot, AScreenThatNeverShowsAPlotIsAFailure) {
    // A letter that is no plot draws nothing and never waits.
    model::CalibrationRecord calibration{};
    graphics::SetDefaultCalibration(calibration, 639, 349);
    model::FunctionSet set{};
    model::SetStandardValues(set);
    ::testing::internal::CaptureStderr();
    const tool::PlotRun run = tool::DrawFinishedPlot(calibration, 'X', set);
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(run.plot);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(error.find("without showing a plot"), std::string::npos) << error;
}

}  // namespace

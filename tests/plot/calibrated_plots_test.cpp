// Plots on screens calibrated with the program's own calibration screen: the
// captions, the polar labels and the progress bar keep out of each other's
// way however the calibration moved the box under them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/formula_caption.hpp"
#include "graphics/function_colour.hpp"
#include "graphics/graphics_session.hpp"
#include "graphics/standard_frame.hpp"
#include "host/headless_host.hpp"
#include "model/calibration_record.hpp"
#include "model/function_set.hpp"
#include "model/real48.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/machine.hpp"
#include "platform/text_console.hpp"
#include "plot/axes_and_grid.hpp"
#include "plot/curve_tracing.hpp"
#include "plot/plot_screen.hpp"
#include "support/program_session.hpp"

namespace {

using model::Function;
using model::ToDouble;
using model::ToReal48;
using platform::Image;

constexpr int kWidth = platform::kScreenWidth;
constexpr int kHeight = platform::kScreenHeight;
constexpr int kAxes = platform::kLightRed;

std::string Presses(const char* key, int count) {
    std::string keys;
    for (int i = 0; i < count; ++i) keys += key;
    return keys;
}

// What the user presses on the calibration screen, from the one that saves
// the default calibration to ones that squash the picture flat or turn it
// upside down.
struct Calibration {
    const char* name;
    std::string keys;
};
const std::vector<Calibration>& Calibrations() {
    static const std::vector<Calibration> calibrations = {
        {"none", ""},
        {"up 2", Presses("<Up>", 2)},
        {"up 4 left 6", Presses("<Up>", 4) + Presses("<Left>", 6)},
        {"up 6", Presses("<Up>", 6)},
        {"up 7", Presses("<Up>", 7)},
        {"up 10", Presses("<Up>", 10)},
        {"up 10 right 6", Presses("<Up>", 10) + Presses("<Right>", 6)},
        {"up 15", Presses("<Up>", 15)},
        {"up 20", Presses("<Up>", 20)},
        {"up 24", Presses("<Up>", 24)},
        {"down 5 left 3", Presses("<Down>", 5) + Presses("<Left>", 3)},
    };
    return calibrations;
}

// The standard F, a G whose caption runs well past the polar centre, H = F + G.
model::FunctionSet LongCaptionSet(char mode) {
    model::FunctionSet set{};
    model::SetStandardValues(set);
    set.gForm = model::PolynomialForm;
    model::FormSlot& slot = model::SlotOf(set.gDef, 1);
    const double coef[] = {0.5, -1.2345, 2.5, -3.75, 0.125, 1.5};
    const double num[] = {1, 1, 2, 3, 5, 5}, den[] = {1, 1, 1, 1, 2, 1};
    for (int k = 0; k < 6; ++k) {
        slot.coef[k] = ToReal48(coef[k]);
        slot.expNum[k] = ToReal48(num[k]);
        slot.expDen[k] = ToReal48(den[k]);
    }
    set.coordMode = mode;
    return set;
}

std::vector<Function> CurvesOf(char letter) {
    switch (letter) {
        case 'l': return {Function::F};
        case 'm': return {Function::G};
        case 'n': return {Function::F, Function::G, Function::H};
        default: return {Function::F, Function::G};
    }
}

// A machine of this process, started as the program starts, to draw parts
// of a plot on their own.
class Drawing {
public:
    Drawing() : host_(host::HeadlessOptions{}) {
        platform::StartMachine(host_);
        platform::TextMode80x25();
        graphics::CheckGraphicsHardware();
    }
    static Image Page() {
        const platform::DisplayAdapter& display = platform::TheMachine().display;
        return display.pages[static_cast<std::size_t>(display.activePage)];
    }

private:
    host::HeadlessHost host_;
};

// The plot's box or grid and its curves, without captions.
Image Reference(const model::CalibrationRecord& calibration, const model::FunctionSet& set,
                char letter) {
    Drawing drawing;
    model::CalibrationRecord frame = calibration;
    graphics::TextStyle style;
    plot::SetUpPlot(frame, style, set, kAxes);
    plot::DrawAxesOrGrid(frame, style, set.coordMode, kAxes);
    for (const Function which : CurvesOf(letter)) plot::TraceCurve(frame, which, set);
    return Drawing::Page();
}

// One caption alone on a black page, where the plot writes it.
Image CaptionAlone(const model::CalibrationRecord& calibration, const model::FunctionSet& set,
                   Function which) {
    Drawing drawing;
    model::CalibrationRecord frame = calibration;
    graphics::TextStyle style;
    plot::SetUpPlot(frame, style, set, kAxes);
    graphics::SetFormulaDrawing(frame, style,
                                static_cast<std::int16_t>(graphics::FunctionColour(which)));
    if (which == Function::H) {
        plot::DrawHCaption(set);
    } else {
        platform::MoveTo(40, which == Function::F ? 28 : 70);
        graphics::DrawFormulaCaption(frame, style, which, set, graphics::CaptionBand::Kept);
    }
    return Drawing::Page();
}

class CalibratedPlots : public testing_support::ProgramFolder {
protected:
    // Leaves the calibration screen after the presses; returns what it saved.
    model::CalibrationRecord Calibrate(const std::string& presses) {
        const auto result = Run("c<Enter>" + presses + "<Enter>h");
        EXPECT_EQ(result.exitCode, 0);
        const std::vector<std::uint8_t> bytes = ReadBytes("ZQCAL.DAT");
        EXPECT_EQ(bytes.size(), model::kCalibrationRecordSize);
        std::array<std::uint8_t, model::kCalibrationRecordSize> record{};
        std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
        return model::DecodeCalibrationRecord(record);
    }
    // The finished plots the items show one after another, with the saved
    // calibration.
    std::vector<Image> Plots(const model::FunctionSet& set, const std::string& letters) {
        const auto bytes = model::EncodeFunctionSet(set);
        WriteBytes("DEFAULT.ZQN", {bytes.begin(), bytes.end()});
        std::string keys;
        for (const char letter : letters) keys += std::string(1, letter) + "<Enter>";
        const auto result = Run(keys + "h");
        EXPECT_EQ(result.exitCode, 0);
        std::vector<Image> plots;
        bool pastTitle = false;  // the title is no plot
        for (const host::Snapshot& s : result.snapshots) {
            pastTitle = pastTitle || s.textMode;
            if (pastTitle && !s.textMode) plots.push_back(s.image);
        }
        return plots;
    }
};

// Describes the first few pixels at which the plot is not the reference
// with the captions written over it: a caption may take away what lies under
// its own letters and nothing else, and only curves drawn after it (never a
// label) may cover its letters.
std::string Overwritten(const Image& plot, const Image& reference,
                        const std::vector<Image>& captions, const std::vector<int>& colours) {
    std::string found;
    int count = 0;
    for (int p = 0; p < kWidth * kHeight; ++p) {
        const auto at = static_cast<std::size_t>(p);
        bool allowed = plot[at] == reference[at];
        bool underCaption = false;
        for (std::size_t c = 0; c < captions.size(); ++c) {
            if (captions[c][at] == 0) continue;
            underCaption = true;
            const bool last = c + 1 == captions.size();
            // The last caption is the last drawing: its letters show whole.
            if (last)
                allowed = plot[at] == colours[c];
            else
                allowed = allowed || plot[at] == colours[c];
        }
        if (!underCaption && plot[at] != reference[at]) allowed = false;
        if (allowed) continue;
        if (++count <= 6) {
            found += "(" + std::to_string(p % kWidth) + "," + std::to_string(p / kWidth) + ": " +
                     std::to_string(plot[at]) + " for " + std::to_string(reference[at]) + ") ";
        }
    }
    return count == 0 ? "" : std::to_string(count) + " pixels: " + found;
}

TEST_F(CalibratedPlots, CaptionsTakeAwayOnlyWhatLiesUnderTheirOwnLetters) {
    const std::string letters = "mno";
    for (const Calibration& calibration : Calibrations()) {
        const model::CalibrationRecord saved = Calibrate(calibration.keys);
        for (const char mode : {'R', 'P'}) {
            const model::FunctionSet set = LongCaptionSet(mode);
            const std::vector<Image> plots = Plots(set, letters);
            ASSERT_EQ(plots.size(), letters.size()) << calibration.name;
            for (std::size_t i = 0; i < letters.size(); ++i) {
                std::vector<Image> captions;
                std::vector<int> colours;
                for (const Function which : CurvesOf(letters[i])) {
                    captions.push_back(CaptionAlone(saved, set, which));
                    colours.push_back(graphics::FunctionColour(which));
                }
                const Image reference = Reference(saved, set, letters[i]);
                EXPECT_EQ(Overwritten(plots[i], reference, captions, colours), "")
                    << calibration.name << ", " << mode << ", item " << letters[i];
            }
        }
    }
}

// The bar under the box is drawn over whatever the calibration put on its
// row (on a shorter screen the x labels or "3n/2"); once the curve is traced
// only the curve is new, and only inside the box.
TEST_F(CalibratedPlots, TheProgressBarsEraseTakesAwayTheBarAndNothingElse) {
    for (const Calibration& calibration : Calibrations()) {
        const model::CalibrationRecord saved = Calibrate(calibration.keys);
        for (const char mode : {'R', 'P'}) {
            model::FunctionSet set{};
            model::SetStandardValues(set);
            set.coordMode = mode;
            Drawing drawing;
            model::CalibrationRecord frame = saved;
            graphics::TextStyle style;
            plot::SetUpPlot(frame, style, set, kAxes);
            plot::DrawAxesOrGrid(frame, style, mode, kAxes);
            const Image axes = Drawing::Page();
            plot::TraceCurve(frame, Function::F, set);
            const Image traced = Drawing::Page();
            // The box in pixels, a pixel more each way for the curve's
            // tolerance and rounding.
            const auto pixel = [&](double v, char axis) {
                return platform::ToPixel(model::WorldToScreen(v, axis, frame));
            };
            const int left = std::min(pixel(ToDouble(frame.windowXMin), 'x'),
                                      pixel(ToDouble(frame.windowXMax), 'x')) -
                             1;
            const int right = std::max(pixel(ToDouble(frame.windowXMin), 'x'),
                                       pixel(ToDouble(frame.windowXMax), 'x')) +
                              1;
            const int top = std::min(pixel(ToDouble(frame.windowYMin), 'y'),
                                     pixel(ToDouble(frame.windowYMax), 'y')) -
                            1;
            const int bottom = std::max(pixel(ToDouble(frame.windowYMin), 'y'),
                                        pixel(ToDouble(frame.windowYMax), 'y')) +
                               1;
            int changed = 0, wrong = 0;
            std::string where;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const auto at = static_cast<std::size_t>(y * kWidth + x);
                    if (traced[at] == axes[at]) continue;
                    ++changed;
                    const bool curve = traced[at] == graphics::FunctionColour(Function::F) &&
                                       x >= left && x <= right && y >= top && y <= bottom;
                    if (!curve && ++wrong <= 6) {
                        where += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
                    }
                }
            }
            EXPECT_EQ(wrong, 0) << calibration.name << ", " << mode << ": " << where;
            if (top > 0 && bottom < kHeight) {
                EXPECT_GT(changed, 50) << calibration.name << ", " << mode;  // the curve is there
            }
        }
    }
}

}  // namespace

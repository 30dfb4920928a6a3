// The plot as the window shows it while it draws: at every key test of the
// tracing (where the window may present) the page is pinned, pixel change by
// pixel change, for calibrated screens on which the bar's row runs through
// the labels, over stretches without values and over the standard curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "graphics/graphics_session.hpp"
#include "host/headless_host.hpp"
#include "model/calibration_record.hpp"
#include "model/function_set.hpp"
#include "model/real48.hpp"
#include "platform/colour.hpp"
#include "platform/display_adapter.hpp"
#include "platform/machine.hpp"
#include "platform/text_console.hpp"
#include "plot/axes_and_grid.hpp"
#include "plot/curve_tracing.hpp"
#include "plot/plot_screen.hpp"
#include "support/program_session.hpp"

namespace {

using model::Function;
using model::ToReal48;

// Digests every pixel that changed since the last key test, with where and
// when it changed, and keeps the rows it changed in; the page the plot
// draws on is the one shown.
class WatchingHost final : public host::HeadlessHost {
public:
    WatchingHost() : HeadlessHost(host::HeadlessOptions{}) {}
    std::vector<platform::KeyPress> Poll(const platform::DisplayAdapter& display) override {
        const platform::Image& page = display.pages[static_cast<std::size_t>(display.activePage)];
        if (last_.size() != page.size()) last_.assign(page.size(), 0);
        constexpr std::size_t kRow = platform::kScreenWidth;
        for (std::size_t row = 0; row + kRow <= page.size(); row += kRow) {
            if (std::memcmp(&page[row], &last_[row], kRow) == 0) continue;
            rows.insert(static_cast<int>(row / kRow));
            for (std::size_t at = row; at < row + kRow; ++at) {
                if (page[at] == last_[at]) continue;
                Mix(polls);
                Mix(at);
                Mix(page[at]);
                last_[at] = page[at];
            }
        }
        ++polls;
        return HeadlessHost::Poll(display);
    }
    void Start(const platform::DisplayAdapter& display) {
        last_ = display.pages[static_cast<std::size_t>(display.activePage)];
    }
    std::uint64_t digest = 1469598103934665603ULL;  // FNV-1a
    std::uint64_t polls = 0;
    std::set<int> rows;  // those a pixel changed in

private:
    void Mix(std::uint64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            digest = (digest ^ ((value >> (8 * byte)) & 0xFF)) * 1099511628211ULL;
        }
    }
    platform::Image last_;
};

std::string Presses(const char* key, int count) {
    std::string keys;
    for (int i = 0; i < count; ++i) keys += key;
    return keys;
}

// F = 2 x^(1/2), without values left of 0; G and H standard.
model::FunctionSet RootSet() {
    model::FunctionSet set{};
    model::SetStandardValues(set);
    model::FormSlot& slot = model::SlotOf(set.fDef, 1);
    set.fForm = model::PolynomialForm;
    for (int k = 0; k < 6; ++k) slot.coef[k] = ToReal48(k == 1 ? 2 : 0);
    slot.expNum[1] = ToReal48(1);
    slot.expDen[1] = ToReal48(2);
    return set;
}

struct BarCase {
    const char* name;
    std::string calibrationKeys;
    bool root;
    char mode;
    std::uint64_t digest;
    std::uint64_t polls;
};

class ProgressBarPages : public testing_support::ProgramFolder {
protected:
    model::CalibrationRecord Calibrate(const std::string& presses) {
        const auto result = Run("c<Enter>" + presses + "<Enter>h");
        EXPECT_EQ(result.exitCode, 0);
        const std::vector<std::uint8_t> bytes = ReadBytes("ZQCAL.DAT");
        std::array<std::uint8_t, model::kCalibrationRecordSize> record{};
        std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
        return model::DecodeCalibrationRecord(record);
    }
};

// Pinned from the tracing that painted every piece of the bar whole.
TEST_F(ProgressBarPages, EveryStepOfTheTracingShowsWhatItAlwaysShowed) {
    const BarCase cases[] = {
        {"standard", "", false, 'R', 0xc281fe03856b731aULL, 1128},
        {"standard polar", "", false, 'P', 0x0347b9ef825ea180ULL, 825},
        {"root", "", true, 'R', 0x11ad8aac92e1badfULL, 1033},
        {"root polar", "", true, 'P', 0xc557d82a9f17d70aULL, 724},
        {"up 10 root", Presses("<Up>", 10), true, 'R', 0xb32e5f648650829cULL, 1033},
        {"up 20 polar", Presses("<Up>", 20), false, 'P', 0xc696c88d12cbf836ULL, 825},
        {"up 20 root polar", Presses("<Up>", 20), true, 'P', 0xcdf96ed28c6f467fULL, 724},
        {"up 24 root", Presses("<Up>", 24), true, 'R', 0x14650fb0739d0383ULL, 1033},
        {"down 5 left 3 polar", Presses("<Down>", 5) + Presses("<Left>", 3), false, 'P',
         0x75e5269468c386a6ULL, 825},
    };
    for (const BarCase& c : cases) {
        model::CalibrationRecord frame = Calibrate(c.calibrationKeys);
        model::FunctionSet set{};
        if (c.root) {
            set = RootSet();
        } else {
            model::SetStandardValues(set);
        }
        set.coordMode = c.mode;
        WatchingHost host;
        platform::StartMachine(host);
        platform::TextMode80x25();
        graphics::CheckGraphicsHardware();
        graphics::TextStyle style;
        plot::SetUpPlot(frame, style, set, platform::kLightRed);
        plot::DrawAxesOrGrid(frame, style, c.mode, platform::kLightRed);
        host.Start(platform::TheMachine().display);
        for (const Function which : {Function::F, Function::G, Function::H}) {
            plot::TraceCurve(frame, which, set);
        }
        EXPECT_EQ(host.polls, c.polls) << c.name << ": " << host.polls;
        EXPECT_EQ(host.digest, c.digest) << c.name << ": 0x" << std::hex << host.digest;
    }
}

struct FrameChange {
    const char* name;
    double boxHeight;  // page units; 0 keeps the plot's own
    double rotation;   // degrees
};

// Unseen, the bar is left out only where its erase leaves no trace of it:
// the plot ends the same to the pixel, and on the standard frame the bar's
// row is never painted at all; on a frame squeezed so that curves reach
// the bar's row, or turned, the bar is drawn and erased as when watched.
TEST_F(ProgressBarPages, UnseenTheBarIsLeftOutOnlyWhereThePlotEndsTheSame) {
    const FrameChange changes[] = {
        {"standard", 0, 0}, {"squeezed", 0.004, 0}, {"flat", 0.0005, 0}, {"turned", 0, 20}};
    const model::CalibrationRecord calibrated = Calibrate("");
    for (const char mode : {'R', 'P'}) {
        for (const FrameChange& change : changes) {
            SCOPED_TRACE(std::string(change.name) + " " + mode);
            model::FunctionSet set = RootSet();
            set.coordMode = mode;
            struct Run {
                platform::Image end;
                std::set<int> rows;
            };
            const auto trace = [&](plot::Progress progress) {
                WatchingHost host;
                platform::StartMachine(host);
                platform::TextMode80x25();
                graphics::CheckGraphicsHardware();
                model::CalibrationRecord frame = calibrated;
                graphics::TextStyle style;
                plot::SetUpPlot(frame, style, set, platform::kLightRed);
                if (change.boxHeight != 0) frame.boxHeight = ToReal48(change.boxHeight);
                frame.rotationDeg = ToReal48(change.rotation);
                model::UpdateScreenTransform(frame);
                plot::DrawAxesOrGrid(frame, style, mode, platform::kLightRed);
                host.Start(platform::TheMachine().display);
                for (const Function which : {Function::F, Function::G, Function::H}) {
                    plot::TraceCurve(frame, which, set, progress);
                }
                const platform::DisplayAdapter& display = platform::TheMachine().display;
                return Run{display.pages[static_cast<std::size_t>(display.activePage)],
                           std::move(host.rows)};
            };
            const Run shown = trace(plot::Progress::Shown);
            const Run unseen = trace(plot::Progress::Unseen);
            EXPECT_TRUE(shown.end == unseen.end);
            std::vector<int> onlyShown;
            std::set_difference(shown.rows.begin(), shown.rows.end(), unseen.rows.begin(),
                                unseen.rows.end(), std::back_inserter(onlyShown));
            if (change.boxHeight == 0 && change.rotation == 0) {
                EXPECT_EQ(onlyShown.size(), 1u) << "the bar's row alone goes unpainted";
            } else if (change.rotation == 0) {
                EXPECT_TRUE(onlyShown.empty()) << "the bar is drawn where curves reach its row";
            } else {
                EXPECT_TRUE(onlyShown.empty()) << "the bar is drawn on a turned frame";
            }
        }
    }
}

}  // namespace

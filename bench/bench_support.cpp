/*
 * Builds the inputs and surroundings that the benchmarks time. Function sets start from the
 * standard values and are then adjusted, and a drawing machine takes one such set and brings a
 * host up to the point where curves can be traced. Whole-program runs go another way: a folder
 * object moves the process into a temporary folder, a set is written there, and a key script
 * drives the shell. The current folder and the window are shared by the whole process.
 */
#include "bench_support.hpp"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "graphics/graphics_session.hpp"
#include "graphics/standard_frame.hpp"
#include "host/key_script.hpp"
#include "host/sdl_host.hpp"
#include "plot/plot_screen.hpp"
#include "platform/machine.hpp"
#include "platform/text_console.hpp"
#include "shell/program.hpp"

namespace bench {
namespace {

using model::ToReal48;

struct Exponent {
    double num, den;
};

// Entries past the end of a list become coefficient 0 and exponent 1/1. In slot 3 below, index 3
// gets 1.3 with exponent 1/3, index 4 gets 0.2 with 1/1, and index 5 gets 0 with 1/1.
void Fill(model::FormSlot& slot, std::initializer_list<double> coef,
          std::initializer_list<Exponent> exps) {
    for (std::size_t k = 0; k < 10; ++k) {
        slot.coef[k] = ToReal48(k < coef.size() ? coef.begin()[k] : 0);
        const Exponent p = k < exps.size() ? exps.begin()[k] : Exponent{1, 1};
        slot.expNum[k] = ToReal48(p.num);
        slot.expDen[k] = ToReal48(p.den);
    }
}

}  // namespace

// The count is stored in 16 bits, so points must not exceed 32767.
model::FunctionSet StandardSet(int points, char mode) {
    model::FunctionSet set{};
    model::SetStandardValues(set);
    set.pointCount = static_cast<std::int16_t>(points);
    set.coordMode = mode;
    return set;
}

// Fills all five slots of both functions whatever the form; only fForm and gForm, set at the end,
// differ between calls.
model::FunctionSet SetOfForm(int form) {
    model::FunctionSet set = StandardSet(1001);
    for (model::FunctionDef* def : {&set.fDef, &set.gDef}) {
        Fill(model::SlotOf(*def, 1), {0.5, -1.25, 0.3, -0.05, 0.01, 0.002},
             {{1, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}});
        Fill(model::SlotOf(*def, 2), {0, 0.5, 1, 1, -4, -0.2, 1},
             {{1, 1}, {1, 1}, {1, 1}, {2, 1}, {1, 1}, {1, 1}, {2, 1}, {1, 3}});
        Fill(model::SlotOf(*def, 3), {0, 0.5, 2, 1.3, 0.2}, {{1, 1}, {2, 1}, {1, 1}, {1, 3}});
        Fill(model::SlotOf(*def, 4), {2.7182818, -1, 0.5, -0.1, 0}, {{1, 1}, {2, 1}, {1, 1}});
        Fill(model::SlotOf(*def, 5), {10, 1, 2, 1, 13}, {{1, 1}, {1, 1}, {3, 2}});
    }
    set.fForm = static_cast<std::int16_t>(form);
    set.gForm = static_cast<std::int16_t>(form);
    return set;
}

// Both ends are included: i = 0 gives -9.999 and i = 1000 gives 9.999, in steps of 0.019998.
double SweepX(int i) { return -9.999 + 19.998 * i / (kSweep - 1); }

namespace {
bool windowOpened = false;
}  // namespace

bool WindowOpenedHere() { return windowOpened; }

DrawingMachine::DrawingMachine(const model::FunctionSet& set, bool inWindow) {
    if (inWindow) {
        windowOpened = true;
        // Static, so later machines reuse this window and none of them owns it.
        static host::SdlHost window;
        host = &window;
        failure = host->DisplayFailure();
        // Frame and style are still zeroed here, so callers check failure before drawing.
        if (!failure.empty()) return;
    } else {
        headless = std::make_unique<host::HeadlessHost>(host::HeadlessOptions{});
        host = headless.get();
    }
    platform::StartMachine(*host);
    platform::TextMode80x25();
    graphics::CheckGraphicsHardware();
    graphics::SetDefaultCalibration(frame, graphics::Globals().maxX, graphics::Globals().maxY);
    plot::SetUpPlot(frame, style, set, platform::kLightRed);
}

ProgramFolder::ProgramFolder() {
    previous_ = std::filesystem::current_path();
    folder_ = std::filesystem::temp_directory_path() /
              ("zqbench-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    std::filesystem::create_directories(folder_);
    for (const char* name : {"ZQCAL.DAT", "ZQ_INTRO.TXT", "ZQ_INSTR.TXT"}) {
        std::filesystem::copy_file(std::filesystem::path(ZQ_DATA_DIR) / name, folder_ / name);
    }
    std::filesystem::current_path(folder_);
}

ProgramFolder::~ProgramFolder() {
    // Step out before the folder is deleted.
    std::filesystem::current_path(previous_);
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void ProgramFolder::WriteSet(const model::FunctionSet& set) const {
    const auto bytes = model::EncodeFunctionSet(set);
    std::ofstream out(folder_ / "DEFAULT.ZQN", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

int RunInProcess(const std::string& keys) {
    host::HeadlessOptions options;
    const host::KeyScript script = host::ParseKeyScript(keys);
    if (!script.error.empty()) throw std::runtime_error("bad key script: " + keys);
    options.script = script.groups;
    host::HeadlessHost headless(options);
    return shell::RunProgram(headless);
}

}  // namespace bench

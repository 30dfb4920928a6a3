#pragma once
// What the benchmarks share: the sets they draw, a machine to draw on, and a
// folder to run the whole program in.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/host.hpp"

#include "graphics/text_style.hpp"
#include "host/headless_host.hpp"
#include "model/calibration_record.hpp"
#include "model/function_set.hpp"

namespace bench {

// The standard set (F a polynomial, G a product, H = F + G) at this many points.
model::FunctionSet StandardSet(int points, char mode = 'R');
// F and G both of this form, with constants that make every part of it count.
model::FunctionSet SetOfForm(int form);

// x values spread over the standard x range, as a plot samples them.
inline constexpr int kSweep = 1001;
double SweepX(int i);

// A fresh machine on a headless host (or in the window), in graphics, with a
// plot frame and style set up as the plot screen makes them. The window is
// opened once for all benchmarks: SDL does not always open a second after
// the first is closed.
struct DrawingMachine {
    explicit DrawingMachine(const model::FunctionSet& set, bool inWindow = false);
    std::unique_ptr<platform::Host> headless;
    platform::Host* host = nullptr;
    std::string failure;  // why there is no window
    model::CalibrationRecord frame{};
    graphics::TextStyle style{};
};

// Whether a DrawingMachine opened the window in this process.
bool WindowOpenedHere();

// A temporary folder with the shipped files, made the current folder for its
// life, for runs of the whole program.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;
    void WriteSet(const model::FunctionSet& set) const;
    const std::filesystem::path& Path() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};

// Runs the program in this process on the headless host; returns its exit code.
int RunInProcess(const std::string& keys);

}  // namespace bench

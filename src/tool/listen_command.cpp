/*
 * Writes the sound of one plot as a wave file. ListenCommand goes straight through its steps: read
 * the call, read the set file, check the output, make the sound, replace the output. The first
 * step that fails ends the command with its own exit code, and the old output is not touched
 * before the last step.
 */
#include "tool/private/listen_command.hpp"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <iostream>

#include "plot/plot_screen.hpp"
#include "plot/plot_sound.hpp"
#include "sound/wave_file.hpp"
#include "tool/output_file.hpp"
#include "tool/private/call_line.hpp"

namespace tool {
namespace {

struct ListenCall {
    std::string setFile;
    char letter = 0;
    std::string output;
};

constexpr CallOption<ListenCall> kOptions[] = {
    {"--plot", true, TakeThePlotLetter<ListenCall>},
    {"-o", true, TakeValue<ListenCall, &ListenCall::output>},
};

// The call, or why it is wrong (one line).
Outcome<ListenCall> ReadCall(const std::vector<std::string>& args) {
    Outcome<ListenCall> call = WithFileAndPlot(
        ReadCallLine(args, kOptions, TakeTheSetFile<ListenCall>));
    if (!call) return call;
    if (call->output.empty()) return FailedBecause("no output: -o OUT.wav");
    if (!EndsWith(call->output, ".wav")) {
        return FailedBecause(call->output + ": the output ends in .wav");
    }
    return call;
}

}  // namespace

int ListenCommand(const std::vector<std::string>& args, SetReader readSet) {
    const Outcome<ListenCall> read = ReadCall(args);
    if (!read) {
        std::cerr << "zqtool: listen: " << read.Reason().why << "\n";
        return kWrongCall;
    }
    const ListenCall& call = *read;
    const auto set = readSet(call.setFile);
    if (!set) return FileFailed(set.Reason());
    // Asked before the sound is made, so that an output that cannot be replaced costs no work.
    if (const Outcome<> replaceable = CheckReplaceable(call.output); !replaceable) {
        return CannotWrite(call.output, replaceable.Reason());
    }
    // PlotItemOf's result is used without a test, so ReadCall must let through only letters that
    // name a plot item.
    const sound::StereoSound heard = plot::PlotSound(
        *set, plot::CurvesOf(*plot::PlotItemOf(call.letter)));
    // A file-size limit is then a failed write, like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ has to be ignored by now: its default action ends the process, while ignored it lets
    // the write fail with EFBIG.
    const Outcome<> written = ReplaceOutputFile(call.output, sound::WaveFileBytes(heard));
    if (!written) return CannotWrite(call.output, written.Reason());
    return 0;
}

}  // namespace tool

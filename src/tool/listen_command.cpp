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
    {"-o", true,
     [](ListenCall& call, const std::string& value) {
         call.output = value;
         return std::string();
     }},
};

// The call, or why it is wrong (one line).
std::string ReadCall(const std::vector<std::string>& args, ListenCall& call) {
    if (std::string wrong = ReadCallLine(args, kOptions, call, TakeTheSetFile<ListenCall>);
        !wrong.empty())
        return wrong;
    if (call.setFile.empty()) return "no function file";
    if (call.letter == 0) return "no plot: --plot L, M, N or O";
    if (call.output.empty()) return "no output: -o OUT.wav";
    if (!EndsWith(call.output, ".wav")) return call.output + ": the output ends in .wav";
    return "";
}

int CannotWrite(const std::string& output, const std::string& why) {
    std::cerr << "zqtool: " << output << ": cannot be written: " << why << "\n";
    return kFileFailure;
}

}  // namespace

int ListenCommand(const std::vector<std::string>& args, SetReader readSet) {
    ListenCall call;
    if (const std::string why = ReadCall(args, call); !why.empty()) {
        std::cerr << "zqtool: listen: " << why << "\n";
        return kWrongCall;
    }
    const auto set = readSet(call.setFile);
    if (!set) return kFileFailure;
    const std::string refusal = WhyNotReplaceable(call.output);
    if (!refusal.empty()) return CannotWrite(call.output, refusal);
    const sound::StereoSound heard = plot::PlotSound(
        *set, plot::CurvesOf(*plot::PlotItemOf(call.letter)));
    // A file-size limit is then a failed write, like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::string failure = ReplaceOutputFile(call.output, sound::WaveFileBytes(heard));
    if (!failure.empty()) return CannotWrite(call.output, failure);
    return 0;
}

}  // namespace tool

#include "tool/private/listen_command.hpp"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <iostream>

#include "plot/plot_screen.hpp"
#include "plot/plot_sound.hpp"
#include "sound/wave_file.hpp"
#include "tool/output_file.hpp"

namespace tool {
namespace {

constexpr int kFileFailure = 1;
constexpr int kWrongCall = 2;

struct ListenCall {
    std::string setFile;
    char letter = 0;
    std::string output;
};

bool EndsInWav(const std::string& name) {
    const std::string ending = ".wav";
    return name.size() >= ending.size() &&
           std::equal(ending.rbegin(), ending.rend(), name.rbegin(), [](char lower, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == lower;
           });
}

// The call, or why it is wrong (one line).
std::string ReadCall(const std::vector<std::string>& args, ListenCall& call) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if ((arg == "--plot" || arg == "-o") && i + 1 == args.size()) return arg + " needs a value";
        if (arg == "--plot") {
            const std::string& value = args[++i];
            const char upper = value.size() == 1 ? static_cast<char>(std::toupper(
                                                       static_cast<unsigned char>(value[0])))
                                                 : '\0';
            if (!plot::PlotItemOf(upper)) return "unknown plot letter " + value + " (L, M, N or O)";
            if (call.letter != 0) return "one --plot only";
            call.letter = upper;
        } else if (arg == "-o") {
            call.output = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown option " + arg;
        } else if (!call.setFile.empty()) {
            return "one function file only (" + call.setFile + ", " + arg + ")";
        } else {
            call.setFile = arg;
        }
    }
    if (call.setFile.empty()) return "no function file";
    if (call.letter == 0) return "no plot: --plot L, M, N or O";
    if (call.output.empty()) return "no output: -o OUT.wav";
    if (!EndsInWav(call.output)) return call.output + ": the output ends in .wav";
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

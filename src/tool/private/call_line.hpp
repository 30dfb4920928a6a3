#pragma once
// What every zqtool command reads from its line in the same way: options from
// a table of its own, the function files named, and plot letters.
#include <optional>
#include <string>
#include <vector>

namespace tool {

// zqtool's exit codes besides 0.
constexpr int kFileFailure = 1;
constexpr int kWrongCall = 2;

// Whether text ends in ending (written in small letters), in either case:
// an output's kind is told by its name's ending.
bool EndsWith(const std::string& text, const std::string& ending);

// The plot a --plot value names (L, M, N or O, in either case) as a capital.
std::optional<char> PlotLetterOf(const std::string& value);
// Why a --plot value names no plot (one line).
std::string UnknownPlotLetter(const std::string& value);

// One option of a command: its name, whether a value follows it, and the step
// that takes the value (empty for a flag) into the call and says why it is
// wrong, or nothing.
template <typename Call>
struct CallOption {
    const char* name;
    bool takesValue;
    std::string (*step)(Call& call, const std::string& value);
};

// Reads each option of the table with its value, and hands each other word
// (a lone "-" included) to takeFile. Why the line is wrong (one line), or
// nothing.
template <typename Call, std::size_t kCount>
std::string ReadCallLine(const std::vector<std::string>& args,
                         const CallOption<Call> (&options)[kCount], Call& call,
                         std::string (*takeFile)(Call& call, const std::string& word)) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const CallOption<Call>* option = nullptr;
        for (const CallOption<Call>& candidate : options) {
            if (arg == candidate.name) option = &candidate;
        }
        std::string wrong;
        if (option && option->takesValue && i + 1 == args.size()) {
            wrong = arg + " needs a value";
        } else if (option) {
            wrong = option->step(call, option->takesValue ? args[++i] : std::string());
        } else if (arg.size() > 1 && arg[0] == '-') {
            wrong = "unknown option " + arg;
        } else {
            wrong = takeFile(call, arg);
        }
        if (!wrong.empty()) return wrong;
    }
    return "";
}

// takeFile for a command of one function file, kept in call.setFile.
template <typename Call>
std::string TakeTheSetFile(Call& call, const std::string& word) {
    if (!call.setFile.empty()) return "one function file only (" + call.setFile + ", " + word + ")";
    call.setFile = word;
    return "";
}

// A --plot step for a command of one plot, kept in call.letter.
template <typename Call>
std::string TakeThePlotLetter(Call& call, const std::string& value) {
    const std::optional<char> letter = PlotLetterOf(value);
    if (!letter) return UnknownPlotLetter(value);
    if (call.letter != 0) return "one --plot only";
    call.letter = *letter;
    return "";
}

}  // namespace tool

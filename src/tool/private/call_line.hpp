#pragma once
// What every zqtool command reads from its line in the same way: options from
// a table of its own, the function files named, and plot letters.
#include <string>
#include <vector>

#include "platform/outcome.hpp"

namespace tool {

using platform::Done;
using platform::FailedBecause;
using platform::Outcome;

// zqtool's exit codes besides 0.
constexpr int kFileFailure = 1;
constexpr int kWrongCall = 2;

// Tells of a failure with a file or an output on standard error, as
// "zqtool: WHY", and gives the exit code for it.
int FileFailed(const platform::Failure& failure);
// 0 when done, else as FileFailed.
int Reported(const Outcome<>& outcome);
// As FileFailed, for an output: "zqtool: OUTPUT: cannot be written: WHY".
int CannotWrite(const std::string& output, const platform::Failure& failure);

// Whether text ends in ending (written in small letters), in either case:
// an output's kind is told by its name's ending.
bool EndsWith(const std::string& text, const std::string& ending);

// The plot a --plot value names (L, M, N or O, in either case) as a capital.
Outcome<char> PlotLetterOf(const std::string& value);

// One option of a command: its name, whether a value follows it, and the step
// that takes the value (empty for a flag) into the call, or fails with why
// it is wrong (one line).
template <typename Call>
struct CallOption {
    const char* name;
    bool takesValue;
    Outcome<> (*step)(Call& call, const std::string& value);
};

// Reads each option of the table with its value, and hands each other word
// (a lone "-" included) to takeFile. The call, or why the line is wrong.
template <typename Call, std::size_t kCount>
Outcome<Call> ReadCallLine(const std::vector<std::string>& args,
                           const CallOption<Call> (&options)[kCount],
                           Outcome<> (*takeFile)(Call& call, const std::string& word)) {
    Call call{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const CallOption<Call>* option = nullptr;
        for (const CallOption<Call>& candidate : options) {
            if (arg == candidate.name) option = &candidate;
        }
        Outcome<> taken = Done{};
        if (option && option->takesValue && i + 1 == args.size()) {
            taken = FailedBecause(arg + " needs a value");
        } else if (option) {
            taken = option->step(call, option->takesValue ? args[++i] : std::string());
        } else if (arg.size() > 1 && arg[0] == '-') {
            taken = FailedBecause("unknown option " + arg);
        } else {
            taken = takeFile(call, arg);
        }
        if (!taken) return taken.Reason();
    }
    return call;
}

// takeFile for a command of one function file, kept in call.setFile.
template <typename Call>
Outcome<> TakeTheSetFile(Call& call, const std::string& word) {
    if (!call.setFile.empty()) {
        return FailedBecause("one function file only (" + call.setFile + ", " + word + ")");
    }
    call.setFile = word;
    return Done{};
}

// A --plot step for a command of one plot, kept in call.letter.
template <typename Call>
Outcome<> TakeThePlotLetter(Call& call, const std::string& value) {
    const Outcome<char> letter = PlotLetterOf(value);
    if (!letter) return letter.Reason();
    if (call.letter != 0) return FailedBecause("one --plot only");
    call.letter = *letter;
    return Done{};
}

// A call of one function file and one plot, read: refused unless both are
// given.
template <typename Call>
Outcome<Call> WithFileAndPlot(Outcome<Call> call) {
    if (!call) return call;
    if (call->setFile.empty()) return FailedBecause("no function file");
    if (call->letter == 0) return FailedBecause("no plot: --plot L, M, N or O");
    return call;
}

// A step that keeps the option's value in a field of the call.
template <typename Call, auto kField>
Outcome<> TakeValue(Call& call, const std::string& value) {
    call.*kField = value;
    return Done{};
}

// A step that sets a flag of the call.
template <typename Call, bool Call::*kFlag>
Outcome<> TakeFlag(Call& call, const std::string&) {
    call.*kFlag = true;
    return Done{};
}

}  // namespace tool

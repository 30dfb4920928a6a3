/*
 * Turns outcomes into messages on standard error and exit codes, and checks small pieces of a
 * call's text.
 */
#include "tool/private/call_line.hpp"

#include <algorithm>
#include <cctype>
#include <iostream>

namespace tool {

int FileFailed(const platform::Failure& failure) {
    std::cerr << "zqtool: " << failure.why << "\n";
    return kFileFailure;
}

int Reported(const Outcome<>& outcome) { return outcome ? 0 : FileFailed(outcome.Reason()); }

int CannotWrite(const std::string& output, const platform::Failure& failure) {
    return FileFailed(FailedBecause(output + ": cannot be written: " + failure.why));
}

// The ending must be given in lower case, as only the text's letters are lowered: "A.PNG" ends
// with ".png", but nothing ends with ".PNG".
bool EndsWith(const std::string& text, const std::string& ending) {
    if (text.size() < ending.size()) return false;
    return std::equal(ending.rbegin(), ending.rend(), text.rbegin(), [](char lower, char c) {
        return std::tolower(static_cast<unsigned char>(c)) == lower;
    });
}

Outcome<char> PlotLetterOf(const std::string& value) {
    // An empty or longer value becomes '\0', which lies below 'L' and so fails the same range
    // test; "m" gives 'M'.
    const char upper = value.size() == 1
                           ? static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])))
                           : '\0';
    if (upper < 'L' || upper > 'O') {
        return FailedBecause("unknown plot letter " + value + " (L, M, N or O)");
    }
    return upper;
}

}  // namespace tool

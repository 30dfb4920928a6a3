#include "tool/private/call_line.hpp"

#include <algorithm>
#include <cctype>

namespace tool {

bool EndsWith(const std::string& text, const std::string& ending) {
    if (text.size() < ending.size()) return false;
    return std::equal(ending.rbegin(), ending.rend(), text.rbegin(), [](char lower, char c) {
        return std::tolower(static_cast<unsigned char>(c)) == lower;
    });
}

std::optional<char> PlotLetterOf(const std::string& value) {
    if (value.size() != 1) return std::nullopt;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
    if (upper < 'L' || upper > 'O') return std::nullopt;
    return upper;
}

std::string UnknownPlotLetter(const std::string& value) {
    return "unknown plot letter " + value + " (L, M, N or O)";
}

}  // namespace tool

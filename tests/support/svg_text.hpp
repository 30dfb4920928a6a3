#pragma once
// What a reader's search finds in an SVG.
#include <cstddef>
#include <string>

namespace testing_support {

// The words of an SVG's text elements, unescaped, a line of those on one
// baseline.
inline std::string TextOfSvg(const std::string& svg) {
    std::string text;
    std::string line = "none";
    for (std::size_t at = svg.find("<text"); at != std::string::npos;
         at = svg.find("<text", at + 1)) {
        const std::size_t from = svg.find('>', at) + 1;
        std::string word = svg.substr(from, svg.find("</text>", from) - from);
        for (std::size_t amp = word.find("&amp;"); amp != std::string::npos;
             amp = word.find("&amp;", amp + 1)) {
            word.replace(amp, 5, "&");
        }
        const std::size_t y = svg.find(" y=\"", at);
        const std::string baseline = svg.substr(y, svg.find('"', y + 4) - y);
        text += (baseline == line ? " " : "\n") + word;
        line = baseline;
    }
    return text;
}

}  // namespace testing_support

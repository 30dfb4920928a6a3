#include "platform/shown_words.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace platform {
namespace {

bool Overlap(const GraphicsWords& a, const GraphicsWords& b) {
    return a.page == b.page && a.left <= b.right && b.left <= a.right && a.top <= b.bottom &&
           b.top <= a.bottom;
}

bool Shows(const GraphicsWords& words, const Image& page) {
    const int left = std::max(words.left, 0), right = std::min(words.right, kScreenWidth - 1);
    const int top = std::max(words.top, 0), bottom = std::min(words.bottom, kScreenHeight - 1);
    for (int y = top; y <= bottom; ++y) {
        const auto* row = &page[static_cast<std::size_t>(y) * kScreenWidth];
        for (int x = left; x <= right; ++x) {
            if (row[x] == words.colour) return true;
        }
    }
    return false;
}

int Middle(const GraphicsWords& words) { return (words.top + words.bottom) / 2; }
int Height(const GraphicsWords& words) { return words.bottom - words.top + 1; }

// The screen's code page reads as words: pi (0xE3) as itself, the line and
// box characters as blanks.
std::string Readable(const std::string& text) {
    std::string readable;
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code == 0xE3) {
            readable += "\u03C0";
        } else {
            readable += code >= 32 && code < 127 ? c : ' ';
        }
    }
    return readable;
}

// Texts on one line: their boxes share most of the smaller one's height.
bool SameLine(const GraphicsWords& line, const GraphicsWords& words) {
    const int shared = std::min(line.bottom, words.bottom) - std::max(line.top, words.top) + 1;
    return shared * 2 >= std::min(Height(line), Height(words));
}

// Raised above the line that `base` started, as an exponent stands (and
// the line raised above a lowered text, as a logarithm's base stands).
bool Raised(const GraphicsWords& base, const GraphicsWords& words) {
    return Middle(base) - Middle(words) > Height(base) / 4;
}

ShownLine LineOf(const GraphicsWords& base, std::vector<GraphicsWords> pieces) {
    std::sort(pieces.begin(), pieces.end(),
              [](const GraphicsWords& a, const GraphicsWords& b) { return a.left < b.left; });
    ShownLine line;
    std::string& text = line.text;
    std::vector<int> colours;  // of each byte of text
    const GraphicsWords* previous = nullptr;
    for (const GraphicsWords& piece : pieces) {
        if (previous != nullptr) {
            const int gap = piece.left - previous->right - 1;
            // Raised off the line, or further off a raised piece (an
            // exponent's own exponent).
            if (Raised(base, piece) && (!Raised(base, *previous) || Raised(*previous, piece))) {
                text += '^';
            } else if (Raised(piece, base) && !Raised(*previous, base)) {
                text += '_';
            } else if (gap > Height(base) / 2 && text.back() != ' ' && piece.text.front() != ' ') {
                text += ' ';
            }
        }
        colours.resize(text.size(), colours.empty() ? piece.colour : colours.back());
        text += Readable(piece.text);
        colours.resize(text.size(), piece.colour);
        previous = &piece;
    }
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    text = text.substr(first, last - first + 1);
    colours = std::vector<int>(colours.begin() + static_cast<std::ptrdiff_t>(first),
                               colours.begin() + static_cast<std::ptrdiff_t>(last + 1));
    int counts[16] = {};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') ++counts[colours[i] & 0x0F];
    }
    line.colour = static_cast<int>(std::max_element(std::begin(counts), std::end(counts)) - counts);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ' || colours[i] == line.colour) continue;
        if (line.markEnd == 0) line.markStart = i;
        line.markEnd = i + 1;
    }
    return line;
}

// A text no taller than a line's, raised above it and touching its box, as
// an exponent stands, belongs to that line when it is beside it.
bool RaisedOn(const GraphicsWords& line, int left, int right, const GraphicsWords& words) {
    return Height(words) <= Height(line) && words.bottom > line.top && Raised(line, words) &&
           words.left <= right + Height(line) && words.right >= left - Height(line);
}

// Texts go into lines in the order written: one written where the last one
// ended continues its line (a caption is written piece by piece, its
// exponents raised); another joins the line it stands on, or one it is
// raised on, or starts a line.
struct Line {
    GraphicsWords first;  // the text that started it
    int left = 0, right = 0;
    std::vector<GraphicsWords> pieces;
};

bool Continues(const Line& line, const GraphicsWords& words) {
    const GraphicsWords& last = line.pieces.back();
    return words.left >= last.right && words.left <= last.right + 1 + Height(line.first) / 2 &&
           std::abs(Middle(words) - Middle(line.first)) <= 2 * Height(line.first);
}

std::vector<Line> LinesOfTexts(const std::vector<GraphicsWords>& texts) {
    std::vector<Line> lines;
    for (const GraphicsWords& words : texts) {
        auto line = lines.empty() || !Continues(lines.back(), words) ? lines.end()
                                                                     : lines.end() - 1;
        if (line == lines.end()) {
            line = std::find_if(lines.begin(), lines.end(), [&](const Line& l) {
                return SameLine(l.first, words) || RaisedOn(l.first, l.left, l.right, words);
            });
        }
        if (line == lines.end()) {
            lines.push_back({words, words.left, words.right, {words}});
        } else {
            line->left = std::min(line->left, words.left);
            line->right = std::max(line->right, words.right);
            line->pieces.push_back(words);
        }
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.first.top < b.first.top; });
    return lines;
}

}  // namespace

void ShownWords::Written(const GraphicsWords& words) {
    std::erase_if(words_, [&](const GraphicsWords& old) { return Overlap(old, words); });
    if (words.colour != words.background) words_.push_back(words);
}

std::vector<ShownLine> ShownWords::LinesOf(const DisplayAdapter& display, int page) {
    const Image& image = display.pages[static_cast<std::size_t>(page)];
    std::erase_if(words_, [&](const GraphicsWords& words) {
        return words.page == page && !Shows(words, image);
    });
    std::vector<GraphicsWords> onPage;
    for (const GraphicsWords& words : words_) {
        if (words.page == page) onPage.push_back(words);
    }
    std::vector<ShownLine> shown;
    for (Line& line : LinesOfTexts(onPage)) {
        ShownLine text = LineOf(line.first, std::move(line.pieces));
        if (!text.text.empty()) shown.push_back(std::move(text));
    }
    return shown;
}

}  // namespace platform

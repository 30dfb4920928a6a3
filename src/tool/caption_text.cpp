/*
 * Turns the text pieces a plot has drawn into readable UTF-8 captions, and checks or cleans UTF-8
 * that comes from outside. JoinedLines gathers neighbouring pieces into lines, marks each run as
 * base, raised or lowered by its baseline, and lets ReadableText write the runs as one string.
 * DecodedUtf8 is the strict decoder that CheckPrintable and ShownName build on: the first refuses
 * bad text with a reason, the second replaces what cannot be shown.
 */
#include "tool/private/caption_text.hpp"

#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace tool {
namespace {

struct Script {
    char ascii;
    const char* raised;
    const char* lowered;  // nullptr: none in Unicode
};

// clang-format off
constexpr Script kScripts[] = {
    {'0', "⁰", "₀"}, {'1', "¹", "₁"}, {'2', "²", "₂"}, {'3', "³", "₃"}, {'4', "⁴", "₄"},
    {'5', "⁵", "₅"}, {'6', "⁶", "₆"}, {'7', "⁷", "₇"}, {'8', "⁸", "₈"}, {'9', "⁹", "₉"},
    {'+', "⁺", "₊"}, {'-', "⁻", "₋"}, {'=', "⁼", "₌"}, {'(', "⁽", "₍"}, {')', "⁾", "₎"},
    {'n', "ⁿ", "ₙ"}, {'i', "ⁱ", "ᵢ"}, {'x', "ˣ", "ₓ"}, {'e', "ᵉ", "ₑ"}, {'t', "ᵗ", "ₜ"},
};
// clang-format on

// The run in super- or subscript letters, or nothing when one has none.
std::string Scripted(const std::string& text, TextLevel level) {
    std::string scripted;
    for (const char c : text) {
        const Script* found = std::find_if(std::begin(kScripts), std::end(kScripts),
                                           [c](const Script& s) { return s.ascii == c; });
        if (found == std::end(kScripts)) return "";
        const char* form = level == TextLevel::Raised ? found->raised : found->lowered;
        if (form == nullptr) return "";
        scripted += form;
    }
    return scripted;
}

// Baselines grow downwards, so a negative shift is raised. With a capital height of 9 the piece
// must be more than 3 off: -4 is Raised, 3 is still Base.
TextLevel LevelOf(const platform::WrittenText& piece, const platform::WrittenText& line) {
    const double shift = piece.baseline - line.baseline;
    if (shift < -line.capHeight / 3) return TextLevel::Raised;
    if (shift > line.capHeight / 3) return TextLevel::Lowered;
    return TextLevel::Base;
}

// Shrinks each run of spaces to one and drops those at both ends; text of spaces alone gives "".
std::string SingleSpaced(const std::string& text) {
    std::string single;
    for (const char c : text) {
        if (c == ' ' && !single.empty() && single.back() == ' ') continue;
        single += c;
    }
    const std::size_t first = single.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return single.substr(first, single.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Reads the text as code page 437. Control bytes become '?' first, as they have no printable form
// in the result. Without a converter, ASCII is kept and each other byte becomes '?'.
std::string Utf8Of(const std::string& text) {
    std::string printable = text;
    for (char& c : printable) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = '?';
    }
    const iconv_t convert = ::iconv_open("UTF-8", "CP437");
    if (convert == reinterpret_cast<iconv_t>(-1)) {
        for (char& c : printable) {
            if (static_cast<unsigned char>(c) >= 0x80) c = '?';
        }
        return printable;
    }
    // Four bytes for each character is the most UTF-8 needs, so the output cannot run out of room;
    // the unused tail is cut off after the conversion.
    std::string utf8(printable.size() * 4, '\0');
    char* in = printable.data();
    char* out = utf8.data();
    std::size_t inLeft = printable.size(), outLeft = utf8.size();
    const bool whole = ::iconv(convert, &in, &inLeft, &out, &outLeft) !=
                       static_cast<std::size_t>(-1);
    ::iconv_close(convert);
    utf8.resize(utf8.size() - outLeft);
    return whole ? utf8 : std::string(printable.size(), '?');
}

// Looks only at the latest line, so the pieces of one line must follow each other in the order
// drawn, left to right. The first piece sets the line's baseline and capital height, and later
// pieces are measured against those.
std::vector<CaptionLine> JoinedLines(const std::vector<platform::WrittenText>& pieces) {
    std::vector<CaptionLine> lines;
    for (const platform::WrittenText& piece : pieces) {
        if (!lines.empty()) {
            platform::WrittenText& line = lines.back().where;
            const double end = line.left + line.width;
            // With a capital height of 10, a piece may start up to 5 before or after the line's
            // end and sit up to 10 above or below its baseline; small letters still get a gap of
            // 2.
            const bool follows = piece.colour == line.colour && piece.page == line.page &&
                                 std::fabs(piece.left - end) <= std::max(2.0, line.capHeight / 2) &&
                                 std::fabs(piece.baseline - line.baseline) <= line.capHeight;
            if (follows) {
                std::vector<TextRun>& runs = lines.back().runs;
                const TextLevel level = LevelOf(piece, line);
                if (runs.back().level != level) runs.push_back({level, ""});
                runs.back().text += Utf8Of(piece.text);
                // Stretches the line to the new piece's right edge, from which the next piece's
                // gap is measured: left 20 with a piece at 60, 10 wide, gives a width of 50.
                line.width = piece.left + piece.width - line.left;
                continue;
            }
        }
        lines.push_back({piece, {{TextLevel::Base, Utf8Of(piece.text)}}});
    }
    // Only now are the runs complete; until here where.text holds just the first piece's
    // unconverted text.
    for (CaptionLine& line : lines) line.where.text = ReadableText(line.runs);
    return lines;
}

// Runs "log", lowered "2", "x" give "log₂ x": the space is put in after a lowered run, so that the
// argument does not stick to the base. A raised "2y" has no small letters and becomes "^(2y)",
// while "(a+b)" keeps its own brackets and becomes "^(a+b)".
std::string ReadableText(const std::vector<TextRun>& runs) {
    std::string text;
    bool afterBase = false;  // a logarithm's base, then its argument
    for (const TextRun& run : runs) {
        if (run.level == TextLevel::Base) {
            if (afterBase && !run.text.empty() && run.text.front() != ' ') text += ' ';
            text += run.text;
            afterBase = false;
            continue;
        }
        afterBase = run.level == TextLevel::Lowered;
        if (run.text.empty()) continue;
        const std::string scripted = Scripted(run.text, run.level);
        const std::string mark = run.level == TextLevel::Raised ? "^" : "_";
        if (!scripted.empty()) {
            text += scripted;
        } else if (run.text.front() == '(' && run.text.back() == ')') {
            text += mark + run.text;
        } else {
            text += mark + "(" + run.text + ")";
        }
    }
    return SingleSpaced(text);
}

// Gives nothing at the first fault: a wrong lead byte, a character cut short, a longer form than
// needed, a surrogate, or a value above 0x10FFFF. The bytes C3 A9 start with 3 and give (3 << 6) |
// 0x29 = 0xE9.
std::optional<std::u32string> DecodedUtf8(const std::string& text) {
    std::u32string decoded;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        // least is the smallest value that needs this length; C0 80 would decode to 0, below 0x80,
        // and is refused.
        char32_t c = 0, least = 0;
        if (lead < 0x80) {
            length = 1, c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, c = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, c = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, c = lead & 0x07, least = 0x10000;
        } else {
            return std::nullopt;
        }
        if (i + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        decoded += c;
        i += static_cast<std::size_t>(length);
    }
    return decoded;
}

namespace {

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

// The inverse of DecodedUtf8 for one character, with no check of its own, so the value must be a
// valid one. 0x2082 takes three bytes: E2 82 82.
std::string Utf8Of(char32_t c) {
    std::string bytes;
    if (c < 0x80) {
        bytes += static_cast<char>(c);
    } else if (c < 0x800) {
        bytes += static_cast<char>(0xC0 | (c >> 6));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes += static_cast<char>(0xE0 | (c >> 12));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (c >> 18));
        bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
    return bytes;
}

// A control character is named by its code alone, so that it never reaches the terminal: 7 gives
// "U+0007", while é gives "é (U+00E9)".
std::string CharacterName(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return IsControl(c) ? std::string(code) : Utf8Of(c) + " (" + code + ")";
}

// Tabs and line breaks count as control characters and are refused too; empty text passes.
platform::Outcome<> CheckPrintable(const std::string& text) {
    const auto decoded = DecodedUtf8(text);
    if (!decoded) return platform::FailedBecause("not UTF-8 text");
    for (const char32_t c : *decoded) {
        if (IsControl(c))
            return platform::FailedBecause("a control character, " + CharacterName(c));
    }
    return platform::Done{};
}

std::string ShownName(const std::string& bytes) {
    std::string shown;
    for (std::size_t i = 0; i < bytes.size();) {
        // One character at a time: the longest prefix that decodes.
        bool taken = false;
        // No shorter part of a UTF-8 character decodes by itself, so the first length that gives
        // one character is the whole of it. When none of the four does, one byte is replaced and
        // the search goes on at the next, which keeps the good characters after a bad byte.
        for (std::size_t length = 1; length <= 4 && i + length <= bytes.size(); ++length) {
            const auto one = DecodedUtf8(bytes.substr(i, length));
            if (!one || one->size() != 1) continue;
            shown += IsControl((*one)[0]) ? "\uFFFD" : bytes.substr(i, length);
            i += length;
            taken = true;
            break;
        }
        if (!taken) {
            shown += "\uFFFD";
            ++i;
        }
    }
    return shown;
}

}  // namespace tool

#pragma once
// The words a plot writes, as a reader should find them: the pieces of a
// caption joined into lines, powers raised and bases lowered as in the
// drawn caption, and as one text in Unicode ("x²", "logₑ x", "π/2").
#include <optional>
#include <string>
#include <vector>

#include "platform/drawing_recorder.hpp"
#include "platform/outcome.hpp"
#include "tool/private/vector_picture.hpp"

namespace tool {

// A line of text as drawn: where it lies, and its runs.
struct CaptionLine {
    platform::WrittenText where;  // its text is the readable one
    std::vector<TextRun> runs;
};

// Pieces written one after another on a line (a caption's words, numbers
// and raised exponents) joined into lines, each piece's level told by its
// baseline against the line's.
std::vector<CaptionLine> JoinedLines(const std::vector<platform::WrittenText>& pieces);

// The screens write in the PC's code page 437 (pi is 0xE3); a vector file
// carries UTF-8. A control character, which no font draws, becomes "?".
std::string Utf8Of(const std::string& text);

// The runs as one line: a power in superscript letters where each of its
// characters has one ("x²", "eˣ"), else after "^" in parentheses
// ("x^(3/2)"); a base likewise in subscripts ("logₑ"); spaces single.
std::string ReadableText(const std::vector<TextRun>& runs);

// The code points of UTF-8 text, or nothing when it is not UTF-8 (a byte
// out of place, an overlong form, a surrogate, past U+10FFFF).
std::optional<std::u32string> DecodedUtf8(const std::string& text);

// Whether a title can be printed as given: not when it is not UTF-8 or has
// a control character (named as U+XXXX).
platform::Outcome<> CheckPrintable(const std::string& text);

// A file's name as a sheet can show it: what is not UTF-8 and control
// characters become U+FFFD.
std::string ShownName(const std::string& bytes);

// "U+6F22" and the character itself, for a message.
std::string CharacterName(char32_t c);
std::string Utf8Of(char32_t c);

}  // namespace tool

/*
 * Builds the picture that the vector writers draw from a finished plot. The visible shapes of the
 * plot's page come out of its recording, and the page's written pieces are joined into lines and
 * turned into UTF-8. For paper it adds the print palette, a line pattern for each curve and a
 * legend. The legend's captions are picked by colour from the joined lines, so the texts must be
 * ready before it.
 */
#include "tool/private/plot_picture.hpp"

#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/function_colour.hpp"
#include "model/function_set.hpp"

namespace tool {
namespace {

struct Curve {
    model::Function which;
    LinePattern pattern;
    // The legend's text when nothing is written in the curve's colour.
    const char* name;
};

// Solid, dashed, dotted: apart on any printer, in the order they are drawn.
constexpr Curve kCurves[] = {{model::Function::F, LinePattern::Solid, "F(x)"},
                             {model::Function::G, LinePattern::Dashed, "G(x)"},
                             {model::Function::H, LinePattern::Dotted, "H(x)"}};

bool DrawsCurve(const std::vector<platform::DrawnShape>& shapes, int colour) {
    // A caption's letter strokes can have the curve's colour too, so they do not count as the
    // curve being drawn.
    for (const platform::DrawnShape& shape : shapes) {
        if (shape.kind == platform::ShapeKind::Line && !shape.textStroke && shape.colour == colour)
            return true;
    }
    return false;
}

// Pieces written one after another on a line (a caption's words, numbers
// and raised exponents) joined into one text, an exponent marked with "^":
// a reader finds "F(x) = -0.25x^2 + 1" whole.
std::vector<platform::WrittenText> JoinedLines(const std::vector<platform::WrittenText>& pieces) {
    std::vector<platform::WrittenText> lines;
    for (const platform::WrittenText& piece : pieces) {
        if (!lines.empty()) {
            platform::WrittenText& line = lines.back();
            const double end = line.left + line.width;
            // Only the line written last can go on. With a capHeight of 8 and a line ending at
            // 100, a piece starting from 96 to 104 joins it; for small letters the gap may still
            // be 2 either way.
            const bool follows = piece.colour == line.colour && piece.page == line.page &&
                                 std::fabs(piece.left - end) <= std::max(2.0, line.capHeight / 2) &&
                                 std::fabs(piece.baseline - line.baseline) <= line.capHeight;
            if (follows) {
                // Baselines grow downwards, so a smaller one is higher. The line keeps the
                // baseline of its first piece, so what follows an exponent is back on the same
                // level and joins without a mark.
                if (piece.baseline < line.baseline - line.capHeight / 3) line.text += "^";
                line.text += piece.text;
                // Measured to the end of the new piece, gap included, because the next piece is
                // compared with this end.
                line.width = piece.left + piece.width - line.left;
                continue;
            }
        }
        lines.push_back(piece);
    }
    return lines;
}

// The caption of a curve: the lines written in its colour.
std::string CaptionText(const std::vector<platform::WrittenText>& lines, int colour) {
    std::string caption;
    for (const platform::WrittenText& line : lines) {
        if (line.colour != colour) continue;
        caption += (caption.empty() ? "" : " ") + line.text;
    }
    while (!caption.empty() && caption.back() == ' ') caption.pop_back();
    return caption;
}

// The screens write in the PC's code page 437 (pi is 0xE3); a vector file
// carries UTF-8. A control character, which no font draws, becomes "?".
std::string Utf8Of(const std::string& text) {
    std::string printable = text;
    for (char& c : printable) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = '?';
    }
    const iconv_t convert = ::iconv_open("UTF-8", "CP437");
    // Without a converter only the ASCII bytes are sure to be valid UTF-8, so the others are given
    // up.
    if (convert == reinterpret_cast<iconv_t>(-1)) {
        for (char& c : printable) {
            if (static_cast<unsigned char>(c) >= 0x80) c = '?';
        }
        return printable;
    }
    // A UTF-8 character takes four bytes at most and each byte of the code page gives one
    // character, so the room cannot run out.
    std::string utf8(printable.size() * 4, '\0');
    char* in = printable.data();
    char* out = utf8.data();
    std::size_t inLeft = printable.size(), outLeft = utf8.size();
    const bool whole = ::iconv(convert, &in, &inLeft, &out, &outLeft) !=
                       static_cast<std::size_t>(-1);
    ::iconv_close(convert);
    utf8.resize(utf8.size() - outLeft);
    // A conversion that stopped halfway is not shown in part: the text becomes one question mark
    // for each byte.
    return whole ? utf8 : std::string(printable.size(), '?');
}

}  // namespace

double RoundRowHeight(double unitPixelsX, double unitPixelsY) {
    const double across = std::fabs(unitPixelsX), down = std::fabs(unitPixelsY);
    // Written as "not greater than 0" so that NaN is caught as well as zero; a quotient that
    // overflows also falls back to the 4:3 row height.
    if (!(across > 0) || !(down > 0) || !std::isfinite(across / down)) {
        return kPictureHeight / platform::kScreenHeight;
    }
    // With 48 pixels to a unit across and 35 down, a row is 48 / 35 = 1.37 units tall, and 35 such
    // rows are 48 units, as long as across.
    return across / down;
}

PlotPicture PictureOfPlot(const FinishedPlot& plot, Ink ink, double rowHeight) {
    PlotPicture picture;
    picture.shapes = platform::VisibleShapes(plot.recording, plot.page, plot.picture);
    std::vector<platform::WrittenText> shown;
    for (const platform::WrittenText& text : plot.texts) {
        if (text.page == plot.page) shown.push_back(text);
    }
    picture.texts = JoinedLines(shown);
    for (platform::WrittenText& text : picture.texts) text.text = Utf8Of(text.text);
    picture.rowHeight = rowHeight;
    for (const Curve& curve : kCurves)
        picture.unrounded[graphics::FunctionColour(curve.which)] = true;
    // The screen's picture keeps the defaults: its own palette, solid lines and no legend.
    if (ink == Ink::Screen) return picture;
    picture.palette = PaperPalette();
    for (const Curve& curve : kCurves) {
        const int colour = graphics::FunctionColour(curve.which);
        picture.curvePatterns[static_cast<std::size_t>(colour)] = curve.pattern;
        if (!DrawsCurve(picture.shapes, colour)) continue;
        std::string caption = CaptionText(picture.texts, colour);
        if (caption.empty()) caption = curve.name;
        picture.legend.push_back({colour, curve.pattern, caption});
    }
    return picture;
}

}  // namespace tool

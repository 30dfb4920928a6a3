/*
 * Places, measures and paints text on the active page. The settings kept in the machine choose
 * between the bitmap font and a stroked one, and ScaleX and ScaleY turn font units into pixels.
 * OutTextXY turns the justification into a left edge and a top or baseline, then DrawText tells
 * the recorder and the host about the whole text and paints it letter by letter through PutPixel
 * and StrokeLine. Those two add the viewport's corner and clip, so painting positions stay
 * viewport-relative up to there.
 */
#include "platform/graphics_text.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/drawing_recorder.hpp"
#include "platform/private/console_font.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/machine.hpp"
#include "platform/stroked_font.hpp"

namespace platform {
namespace {

TextSettings& Text() { return TheMachine().graphics.text; }

// Without loaded fonts a stroked choice is drawn with the bitmap font. CurrentStrokedFont may be
// called only when this is true, since it dereferences the fonts and takes font 1 from index 0.
bool Stroked() {
    return Text().font >= kFirstStrokedFont && Text().font <= kLastStrokedFont &&
           TheMachine().fonts != nullptr;
}

const StrokedFont& CurrentStrokedFont() { return TheMachine().fonts->fonts[Text().font - 1]; }

// Pixels per font unit along one direction, given that direction's user size.
double Scale(int multiplier, int divisor) {
    const TextSettings& text = Text();
    const double user = static_cast<double>(multiplier) / divisor;
    // A user size of 3/2 rounds to 2 and one of 1/3 is raised to 1, so DrawText can cast the
    // factor to int without loss.
    if (!Stroked()) {
        // The bitmap font grows by whole factors only.
        return text.charSize == kUserCharSize ? std::max(1.0, std::round(user)) : text.charSize;
    }
    const double size = text.charSize == kUserCharSize ? user : text.charSize / 4.0;
    return CurrentStrokedFont().pixelsPerUnit * size;
}

double ScaleX() { return Scale(Text().multiplierX, Text().divisorX); }
double ScaleY() { return Scale(Text().multiplierY, Text().divisorY); }

double UnscaledWidth(std::string_view text) {
    if (!Stroked()) return 8.0 * static_cast<double>(text.size());
    double width = 0;
    for (const char c : text)
        width += CurrentStrokedFont().glyphs[static_cast<unsigned char>(c)].width;
    return width;
}

// The bitmap font's capitals stand on row 7 of its 8 and are 7 rows tall.
constexpr double kBitmapBaseline = 7;

void TellWritten(double x, double y, std::string_view text) {
    const Machine& machine = TheMachine();
    const ViewPort& viewPort = machine.graphics.viewPort;
    WrittenText written;
    written.page = machine.display.activePage;
    written.colour = GetColor() & 0x0F;
    written.left = x + viewPort.left;
    // A bitmap text's y is its top: at y 10 with factor 2, in a viewport at top 0, the baseline
    // lies at 24. A stroked text's y is the baseline already.
    written.baseline = y + viewPort.top + (Stroked() ? 0 : kBitmapBaseline * ScaleY());
    written.width = UnscaledWidth(text) * ScaleX();
    written.capHeight = Stroked() ? CurrentStrokedFont().capHeight * ScaleY()
                                  : kBitmapBaseline * ScaleY();
    written.text = std::string(text);
    TellRecorder(written);
}

// The host reads the text as words, in the box its letters stand in.
void TellHost(double x, double y, std::string_view text) {
    Machine& machine = TheMachine();
    const ViewPort& viewPort = machine.graphics.viewPort;
    const double left = x + viewPort.left;
    double top = y + viewPort.top;
    double bottom = top + GraphicsFont().height * ScaleY();
    if (Stroked()) {
        // Descenders reach about a third of a capital below the baseline.
        const double cap = CurrentStrokedFont().capHeight * ScaleY();
        // Here top still holds the baseline, so bottom must be taken before top moves up: a
        // baseline at 100 with capitals of 12 gives a box spanning 88 to 104.
        bottom = top + cap / 3;
        top -= cap;
    }
    GraphicsWords& words = machine.lastToldText;
    words.page = machine.display.activePage;
    words.colour = GetColor() & 0x0F;
    words.background = machine.graphics.backgroundColour & 0x0F;
    words.left = ToPixel(left);
    // Edges are included, hence the minus one: 16 pixels from 10 end at 25. The maximum keeps a
    // very narrow text from ending before it starts.
    words.right = std::max(words.left, ToPixel(left + UnscaledWidth(text) * ScaleX()) - 1);
    words.top = ToPixel(top);
    words.bottom = std::max(words.top, ToPixel(bottom) - 1);
    words.text = std::string(text);
    machine.host->GraphicsTextWritten(words);
}

// Draws text whose top-left (bitmap) or baseline-left (stroked) corner is at
// (x, y), relative to the viewport.
void DrawText(double x, double y, std::string_view text) {
    const double sx = ScaleX(), sy = ScaleY();
    if (RecorderInstalled() && !text.empty()) TellWritten(x, y, text);
    if (TheMachine().hostReadsText && !text.empty()) TellHost(x, y, text);
    if (!Stroked()) {
        const BitmapFont& font = GraphicsFont();
        const int scaleX = static_cast<int>(sx), scaleY = static_cast<int>(sy);
        const int colour = GetColor();
        int left = ToPixel(x);
        const int top = ToPixel(y);
        for (const char c : text) {
            const std::uint8_t* rows = font.rows[static_cast<unsigned char>(c)];
            for (int row = 0; row < font.height * scaleY; ++row) {
                for (int column = 0; column < 8 * scaleX; ++column) {
                    // Each font pixel becomes a block of scaleX by scaleY; with scaleX 2, column 5
                    // reads bit 5, the third from the left. Clear bits are left unpainted, so the
                    // page shows through.
                    if ((rows[row / scaleY] >> (7 - column / scaleX)) & 1) {
                        PutPixel(left + column, top + row, colour);
                    }
                }
            }
            left += 8 * scaleX;
        }
        return;
    }
    const StrokedFont& font = CurrentStrokedFont();
    double penX = x;
    for (const char c : text) {
        const StrokedGlyph& glyph = font.glyphs[static_cast<unsigned char>(c)];
        for (const auto& path : glyph.paths) {
            // Written as i + 1 so that an empty path, whose size is unsigned, ends the loop at
            // once. Font y grows upward and the screen's downward, hence the subtraction.
            for (std::size_t i = 0; i + 1 < path.size(); ++i) {
                StrokeLine(penX + path[i].x * sx, y - path[i].y * sy, penX + path[i + 1].x * sx,
                           y - path[i + 1].y * sy);
            }
            if (path.size() == 1) {
                PutPixel(ToPixel(penX + path[0].x * sx), ToPixel(y - path[0].y * sy), GetColor());
            }
        }
        // The pen stays a real number, so rounding errors do not add up along the text.
        penX += glyph.width * sx;
    }
}

double Height() {
    return (Stroked() ? CurrentStrokedFont().capHeight : GraphicsFont().height) * ScaleY();
}

}  // namespace

void SetTextStyle(int font, int direction, int charSize) {
    TextSettings& text = Text();
    text.font = font >= kDefaultFont && font <= kLastStrokedFont ? font : kDefaultFont;
    text.direction = direction;
    text.charSize = charSize >= 0 && charSize <= 10 ? charSize : 1;
}

void SetUserCharSize(int multiplierX, int divisorX, int multiplierY, int divisorY) {
    // One bad value refuses all four, which also keeps a zero divisor out of Scale.
    if (multiplierX <= 0 || divisorX <= 0 || multiplierY <= 0 || divisorY <= 0) return;
    TextSettings& text = Text();
    text.multiplierX = multiplierX;
    text.divisorX = divisorX;
    text.multiplierY = multiplierY;
    text.divisorY = divisorY;
}

void SetTextJustify(int horizontal, int vertical) {
    TextSettings& text = Text();
    if (horizontal >= 0 && horizontal <= 2) text.horizontal = horizontal;
    if (vertical >= 0 && vertical <= 2) text.vertical = vertical;
}

void OutTextXY(int x, int y, std::string_view text) {
    const TextSettings& settings = Text();
    const double width = UnscaledWidth(text) * ScaleX();
    const double height = Height();
    double left = x;
    if (settings.horizontal == kCentreText) left -= width / 2;
    if (settings.horizontal == kRightText) left -= width;
    // Bitmap text is placed by its top edge, stroked text by its baseline.
    double y0 = y;
    // With a height of 20 and y at 100, top-justified stroked text gets its baseline at 120;
    // bottom-justified bitmap text of height 8 gets its top at 92.
    if (Stroked()) {
        if (settings.vertical == kTopText) y0 += height;
        if (settings.vertical == kCentreText) y0 += height / 2;
    } else {
        if (settings.vertical == kBottomText) y0 -= height;
        if (settings.vertical == kCentreText) y0 -= height / 2;
    }
    DrawText(left, y0, text);
}

void OutText(std::string_view text) {
    GraphicsState& graphics = TheMachine().graphics;
    OutTextXY(graphics.currentX, graphics.currentY, text);
    // MoveRel takes the rounded width, so the position stays on whole pixels and within range.
    if (Text().horizontal == kLeftText) MoveRel(TextWidth(text), 0);
}

int TextWidth(std::string_view text) { return ToPixel(UnscaledWidth(text) * ScaleX()); }
int TextHeight(std::string_view) { return ToPixel(Height()); }

}  // namespace platform

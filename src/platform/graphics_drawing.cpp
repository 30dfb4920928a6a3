/*
 * Turns drawing calls in viewport-relative coordinates into painted pixels on the active page.
 * Lines, pixels and fills read the GraphicsState shared through the machine, hold their
 * coordinates within a fixed range, add the viewport's corner and hand absolute pixels to the
 * painter. When a recorder is installed, what was painted is then told to it, also in absolute
 * pixels. Colours, styles and the current position are set beforehand and stay in force for later
 * calls; a refused viewport or fill pattern leaves the old one and puts -11 in the result.
 */
#include "platform/graphics_drawing.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/drawing_recorder.hpp"
#include "platform/machine.hpp"
#include "platform/painter.hpp"

namespace platform {
namespace {

// Far beyond the screen, yet small enough that the difference of two held coordinates, at most 2
// to the 30th, still fits a 32-bit int.
constexpr long long kCoordinateLimit = 1LL << 29;

GraphicsState& Graphics() { return TheMachine().graphics; }
Image& ActivePage() {
    DisplayAdapter& display = TheMachine().display;
    return display.pages[display.activePage];
}

Canvas ActiveCanvas() { return {ActivePage(), kScreenWidth, kScreenHeight}; }

// A box includes its edges, hence the minus one. A viewport that does not clip still moves the
// origin, but lets lines and pixels reach the whole screen.
ClipBox ClipOf(const ViewPort& viewPort) {
    ClipBox box{0, 0, kScreenWidth - 1, kScreenHeight - 1};
    if (viewPort.clip) box = {viewPort.left, viewPort.top, viewPort.right, viewPort.bottom};
    return box;
}

long long Clamp(long long value) { return std::clamp(value, -kCoordinateLimit, kCoordinateLimit); }

// A recorder is told the shape in absolute pixels, with the page it went on.
DrawnShape ShapeOnPage(ShapeKind kind, int colour, const ClipBox& clip) {
    DrawnShape shape;
    shape.kind = kind;
    shape.page = TheMachine().display.activePage;
    shape.colour = colour & 0x0F;
    shape.clip = clip;
    return shape;
}

void TellRectangle(const ClipBox& clip, long long left, long long top, long long right,
                   long long bottom, int colour) {
    TellRecorder(
        FilledRectangle(TheMachine().display.activePage, colour, clip, left, top, right, bottom));
}

// Whether a line is a stroke of a letter, which a recorder tells apart.
enum class Stroke { OfLine, OfText };

// The ends as painted, and where the drawing meant them (viewport-relative).
void DrawLine(long long x1, long long y1, long long x2, long long y2, Point from, Point to,
              Stroke stroke) {
    const GraphicsState& graphics = Graphics();
    const long long left = graphics.viewPort.left, top = graphics.viewPort.top;
    const ClipBox clip = ClipOf(graphics.viewPort);
    const bool thick = graphics.lineThickness == kThickWidth;
    // Each end is held in range before the viewport's corner is added, so the sum stays small
    // whatever the caller passed.
    PaintLine(ActiveCanvas(), clip, Clamp(x1) + left, Clamp(y1) + top, Clamp(x2) + left,
              Clamp(y2) + top, graphics.colour, thick);
    if (!RecorderInstalled()) return;
    DrawnShape shape = ShapeOnPage(ShapeKind::Line, graphics.colour, clip);
    shape.thick = thick;
    shape.textStroke = stroke == Stroke::OfText;
    shape.x1 = Clamp(x1) + left;
    shape.y1 = Clamp(y1) + top;
    shape.x2 = Clamp(x2) + left;
    shape.y2 = Clamp(y2) + top;
    // The real ends move by the same corner as the painted ones, so that the two can be compared:
    // a real 10.4 in a viewport at left 100 is told as 110.4 beside the painted 110.
    shape.from = {from.x + static_cast<double>(left), from.y + static_cast<double>(top)};
    shape.to = {to.x + static_cast<double>(left), to.y + static_cast<double>(top)};
    TellRecorder(shape);
}

void DrawLine(long long x1, long long y1, long long x2, long long y2) {
    DrawLine(x1, y1, x2, y2, {static_cast<double>(Clamp(x1)), static_cast<double>(Clamp(y1))},
             {static_cast<double>(Clamp(x2)), static_cast<double>(Clamp(y2))}, Stroke::OfLine);
}

// Bit (x, y) of each 8 x 8 fill pattern, rows top to bottom, bit 7 leftmost.
// clang-format off
constexpr std::uint8_t kPatterns[kLastFillPattern + 1][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},                                  // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},          // solid
    {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0},                      // lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},          // light slashes
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},          // slashes
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},          // back slashes
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},          // light back slashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},          // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},          // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},          // interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},          // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},          // close dots
};
// clang-format on

}  // namespace

int ToPixel(double coordinate) {
    // This test comes first, since both range tests below are false for NaN and the cast to an
    // integer would be undefined.
    if (std::isnan(coordinate)) return 0;
    const auto limit = static_cast<double>(kCoordinateLimit);
    if (coordinate >= limit) return static_cast<int>(kCoordinateLimit);
    if (coordinate <= -limit) return static_cast<int>(-kCoordinateLimit);
    // Within the limit the whole part is exact in an integer: rounding it
    // here costs no library call, and a plot rounds every end of every line.
    const auto whole = static_cast<long long>(coordinate);
    // The cast cuts toward zero, so the rest carries the coordinate's sign: 2.5 gives 2 and 0.5,
    // hence 3, and -2.5 gives -2 and -0.5, hence -3.
    const double rest = coordinate - static_cast<double>(whole);
    return static_cast<int>(rest >= 0.5 ? whole + 1 : rest <= -0.5 ? whole - 1 : whole);
}

void SetViewPort(int left, int top, int right, int bottom, bool clip) {
    GraphicsState& graphics = Graphics();
    // A viewport one pixel wide or high passes, since its edges are inclusive; a bad one is
    // refused whole and the current position stays.
    if (left < 0 || top < 0 || right >= kScreenWidth || bottom >= kScreenHeight || left > right ||
        top > bottom) {
        graphics.result = -11;  // an error of the library's own
        return;
    }
    graphics.viewPort = ViewPort{left, top, right, bottom, clip};
    // The position counts from the viewport's corner, so the old one would mean another place in
    // the new viewport.
    graphics.currentX = 0;
    graphics.currentY = 0;
}

void ClearViewPort() {
    GraphicsState& graphics = Graphics();
    const ViewPort& v = graphics.viewPort;
    const Canvas canvas = ActiveCanvas();
    PaintRectangle(canvas, WholeCanvas(canvas), v.left, v.top, v.right, v.bottom,
                   graphics.backgroundColour);
    if (RecorderInstalled()) {
        TellRectangle(WholeCanvas(canvas), v.left, v.top, v.right, v.bottom,
                      graphics.backgroundColour);
    }
    graphics.currentX = 0;
    graphics.currentY = 0;
}

void SetColor(int colour) { Graphics().colour = colour & 0x0F; }
int GetColor() { return Graphics().colour; }
void SetBkColor(int colour) { Graphics().backgroundColour = colour & 0x0F; }
int GetBkColor() { return Graphics().backgroundColour; }

void SetLineStyle(int style, unsigned, int thickness) {
    GraphicsState& graphics = Graphics();
    graphics.lineStyle = style;
    graphics.lineThickness = thickness == kThickWidth ? kThickWidth : kNormalWidth;
}

void SetFillStyle(int pattern, int colour) {
    GraphicsState& graphics = Graphics();
    // FloodFill uses the stored pattern as an index without a check, so a bad one must stop here;
    // the colour is then not taken either.
    if (pattern < 0 || pattern > kLastFillPattern) {
        graphics.result = -11;
        return;
    }
    graphics.fillPattern = pattern;
    graphics.fillColour = colour & 0x0F;
}

void Line(int x1, int y1, int x2, int y2) { DrawLine(x1, y1, x2, y2); }

void StrokeLine(double x1, double y1, double x2, double y2) {
    DrawLine(ToPixel(x1), ToPixel(y1), ToPixel(x2), ToPixel(y2), {x1, y1}, {x2, y2},
             Stroke::OfText);
}

void LineBetween(double x1, double y1, double x2, double y2) {
    const long long px1 = ToPixel(x1), py1 = ToPixel(y1), px2 = ToPixel(x2), py2 = ToPixel(y2);
    if (!RecorderInstalled()) {
        DrawLine(px1, py1, px2, py2);
        return;
    }
    // A real end far off the pixel it was rounded to (beyond the range
    // pixels are held to, or no number) is told as painted.
    const auto near = [](double real, long long painted) {
        // An end of 10.4 is painted at 10 and passes; 1e12 is painted at 536870912 and fails, as
        // does NaN, for which the comparison is false. One failing value of the four makes both
        // ends told as painted.
        return std::fabs(real - static_cast<double>(Clamp(painted))) <= 0.5;
    };
    if (near(x1, px1) && near(y1, py1) && near(x2, px2) && near(y2, py2)) {
        DrawLine(px1, py1, px2, py2, {x1, y1}, {x2, y2}, Stroke::OfLine);
    } else {
        DrawLine(px1, py1, px2, py2);
    }
}

void LineTo(int x, int y) {
    GraphicsState& graphics = Graphics();
    DrawLine(graphics.currentX, graphics.currentY, x, y);
    graphics.currentX = x;
    graphics.currentY = y;
}

void MoveTo(int x, int y) {
    Graphics().currentX = x;
    Graphics().currentY = y;
}

void MoveRel(int dx, int dy) {
    GraphicsState& graphics = Graphics();
    // The sum is made in long long so that two large ints cannot overflow it, then held in range
    // before going back to int.
    graphics.currentX = static_cast<int>(Clamp(static_cast<long long>(graphics.currentX) + dx));
    graphics.currentY = static_cast<int>(Clamp(static_cast<long long>(graphics.currentY) + dy));
}

int GetX() { return Graphics().currentX; }
int GetY() { return Graphics().currentY; }

void PutPixel(int x, int y, int colour) {
    const ViewPort& v = Graphics().viewPort;
    PaintPixel(ActiveCanvas(), ClipOf(v), Clamp(x) + v.left, Clamp(y) + v.top, colour);
    if (!RecorderInstalled()) return;
    DrawnShape shape = ShapeOnPage(ShapeKind::Pixel, colour, ClipOf(v));
    shape.x1 = shape.x2 = Clamp(x) + v.left;
    shape.y1 = shape.y2 = Clamp(y) + v.top;
    shape.from = shape.to = {static_cast<double>(shape.x1), static_cast<double>(shape.y1)};
    TellRecorder(shape);
}

int GetPixel(int x, int y) {
    const ViewPort& v = Graphics().viewPort;
    // No clip box applies to reading, so a pixel outside the viewport but on the screen can be
    // read.
    return PixelAt(ActiveCanvas(), Clamp(x) + v.left, Clamp(y) + v.top);
}

void FloodFill(int x, int y, int border) {
    const GraphicsState& graphics = Graphics();
    const ViewPort& v = graphics.viewPort;
    // The fill keeps to the viewport, whether or not it clips lines.
    const ClipBox box{v.left, v.top, v.right, v.bottom};
    const FillStyle fill{kPatterns[graphics.fillPattern], graphics.fillColour,
                         graphics.backgroundColour};
    if (!RecorderInstalled()) {
        PaintFloodFill(ActiveCanvas(), box, Clamp(x) + v.left, Clamp(y) + v.top, border, fill);
        return;
    }
    // A recorder is told the pixels the fill changed, as runs along each row.
    const Image before = ActivePage();
    PaintFloodFill(ActiveCanvas(), box, Clamp(x) + v.left, Clamp(y) + v.top, border, fill);
    // The copy in before must be taken ahead of the fill, while after refers to the live page;
    // comparing them shows what the fill changed.
    const Image& after = ActivePage();
    const ClipBox screen = WholeCanvas(ActiveCanvas());
    for (int row = 0; row < kScreenHeight; ++row) {
        const std::size_t rowStart = static_cast<std::size_t>(row) * kScreenWidth;
        const auto changed = [&](int column) {
            return before[rowStart + column] != after[rowStart + column];
        };
        for (int column = 0; column < kScreenWidth;) {
            if (!changed(column)) {
                ++column;
                continue;
            }
            const std::uint8_t colour = after[rowStart + column];
            int end = column;
            // A run ends where a pixel is unchanged or has another colour. Changed columns 10 to
            // 12 in colour 4 and 13 in colour 0 are told as two rectangles, 10 to 12 and 13 to 13.
            while (end + 1 < kScreenWidth && changed(end + 1) &&
                   after[rowStart + end + 1] == colour) {
                ++end;
            }
            TellRectangle(screen, column, row, end, row, colour);
            column = end + 1;
        }
    }
}

void FloodFills(std::span<const FillSeed> seeds, int border, int pattern) {
    // A recorder is told each fill's own changes.
    if (RecorderInstalled() || pattern < 0 || pattern > kLastFillPattern) {
        // A pattern out of range comes this way too: SetFillStyle refuses it for each seed and
        // sets -11, and FloodFill goes on in the style already set.
        for (const FillSeed& seed : seeds) {
            SetFillStyle(pattern, seed.colour);
            FloodFill(seed.x, seed.y, border);
        }
        return;
    }
    // The call to back() below needs an element, and with no seeds the style must stay as it was.
    if (seeds.empty()) return;
    // Set once, ahead of the painting, to what the last seed would have left; each fill takes its
    // own colour from its FloodSeed.
    SetFillStyle(pattern, seeds.back().colour);
    const GraphicsState& graphics = Graphics();
    const ViewPort& v = graphics.viewPort;
    const ClipBox box{v.left, v.top, v.right, v.bottom};
    std::vector<FloodSeed> onPage;
    onPage.reserve(seeds.size());
    for (const FillSeed& seed : seeds) {
        // These seeds do not pass through SetFillStyle or FloodFill, so the colour mask, the range
        // limit and the move to absolute pixels are repeated here.
        onPage.push_back(
            {Clamp(seed.x) + v.left, Clamp(seed.y) + v.top,
             FillStyle{kPatterns[pattern], seed.colour & 0x0F, graphics.backgroundColour}});
    }
    PaintFloodFills(ActiveCanvas(), box, onPage, border);
}

}  // namespace platform

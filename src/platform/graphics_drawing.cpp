#include "platform/graphics_drawing.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/machine.hpp"
#include "platform/painter.hpp"

namespace platform {
namespace {

constexpr long long kCoordinateLimit = 1LL << 29;

GraphicsState& Graphics() { return TheMachine().graphics; }
Image& ActivePage() {
    DisplayAdapter& display = TheMachine().display;
    return display.pages[display.activePage];
}

Canvas ActiveCanvas() { return {ActivePage(), kScreenWidth, kScreenHeight}; }

ClipBox ClipOf(const ViewPort& viewPort) {
    ClipBox box{0, 0, kScreenWidth - 1, kScreenHeight - 1};
    if (viewPort.clip) box = {viewPort.left, viewPort.top, viewPort.right, viewPort.bottom};
    return box;
}

long long Clamp(long long value) { return std::clamp(value, -kCoordinateLimit, kCoordinateLimit); }

void DrawLine(long long x1, long long y1, long long x2, long long y2) {
    const GraphicsState& graphics = Graphics();
    const long long left = graphics.viewPort.left, top = graphics.viewPort.top;
    PaintLine(ActiveCanvas(), ClipOf(graphics.viewPort), Clamp(x1) + left, Clamp(y1) + top,
              Clamp(x2) + left, Clamp(y2) + top, graphics.colour,
              graphics.lineThickness == kThickWidth);
}

// Bit (x, y) of each 8 x 8 fill pattern, rows top to bottom, bit 7 leftmost.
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

}  // namespace

int ToPixel(double coordinate) {
    if (std::isnan(coordinate)) return 0;
    const double limited = std::clamp(std::round(coordinate), -static_cast<double>(kCoordinateLimit),
                                      static_cast<double>(kCoordinateLimit));
    return static_cast<int>(limited);
}

void SetViewPort(int left, int top, int right, int bottom, bool clip) {
    GraphicsState& graphics = Graphics();
    if (left < 0 || top < 0 || right >= kScreenWidth || bottom >= kScreenHeight || left > right ||
        top > bottom) {
        graphics.result = -11;  // an error of the library's own
        return;
    }
    graphics.viewPort = ViewPort{left, top, right, bottom, clip};
    graphics.currentX = 0;
    graphics.currentY = 0;
}

void ClearViewPort() {
    GraphicsState& graphics = Graphics();
    const ViewPort& v = graphics.viewPort;
    const Canvas canvas = ActiveCanvas();
    PaintRectangle(canvas, WholeCanvas(canvas), v.left, v.top, v.right, v.bottom,
                   graphics.backgroundColour);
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
    if (pattern < 0 || pattern > kLastFillPattern) {
        graphics.result = -11;
        return;
    }
    graphics.fillPattern = pattern;
    graphics.fillColour = colour & 0x0F;
}

void Line(int x1, int y1, int x2, int y2) { DrawLine(x1, y1, x2, y2); }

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
    graphics.currentX = static_cast<int>(Clamp(static_cast<long long>(graphics.currentX) + dx));
    graphics.currentY = static_cast<int>(Clamp(static_cast<long long>(graphics.currentY) + dy));
}

int GetX() { return Graphics().currentX; }
int GetY() { return Graphics().currentY; }

void PutPixel(int x, int y, int colour) {
    const ViewPort& v = Graphics().viewPort;
    PaintPixel(ActiveCanvas(), ClipOf(v), Clamp(x) + v.left, Clamp(y) + v.top, colour);
}

int GetPixel(int x, int y) {
    const ViewPort& v = Graphics().viewPort;
    return PixelAt(ActiveCanvas(), Clamp(x) + v.left, Clamp(y) + v.top);
}

void FloodFill(int x, int y, int border) {
    const GraphicsState& graphics = Graphics();
    const ViewPort& v = graphics.viewPort;
    // The fill keeps to the viewport, whether or not it clips lines.
    const ClipBox box{v.left, v.top, v.right, v.bottom};
    const FillStyle fill{kPatterns[graphics.fillPattern], graphics.fillColour,
                         graphics.backgroundColour};
    PaintFloodFill(ActiveCanvas(), box, Clamp(x) + v.left, Clamp(y) + v.top, border, fill);
}

}  // namespace platform

#include "platform/graphics_drawing.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/machine.hpp"

namespace platform {
namespace {

constexpr long long kCoordinateLimit = 1LL << 29;

GraphicsState& Graphics() { return TheMachine().graphics; }
Image& ActivePage() {
    DisplayAdapter& display = TheMachine().display;
    return display.pages[display.activePage];
}

struct ClipBox {
    long long left, top, right, bottom;  // absolute pixels, edges included
};

ClipBox ClipOf(const ViewPort& viewPort) {
    ClipBox box{0, 0, kScreenWidth - 1, kScreenHeight - 1};
    if (viewPort.clip) {
        box.left = std::max<long long>(box.left, viewPort.left);
        box.top = std::max<long long>(box.top, viewPort.top);
        box.right = std::min<long long>(box.right, viewPort.right);
        box.bottom = std::min<long long>(box.bottom, viewPort.bottom);
    }
    return box;
}

long long Clamp(long long value) { return std::clamp(value, -kCoordinateLimit, kCoordinateLimit); }

void Plot(const ClipBox& box, long long x, long long y, int colour) {
    if (x < box.left || x > box.right || y < box.top || y > box.bottom) return;
    ActivePage()[y * kScreenWidth + x] = static_cast<std::uint8_t>(colour & 0x0F);
}

// The pixels of a line from (x1, y1) to (x2, y2) that lie in the box: one per
// step along the longer axis, the other coordinate rounded. Only the steps
// inside the box on the longer axis are visited, so far-away ends cost
// nothing.
void RasterLine(const ClipBox& box, long long x1, long long y1, long long x2, long long y2,
                int colour) {
    const bool alongX = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
    long long major1 = alongX ? x1 : y1, major2 = alongX ? x2 : y2;
    long long minor1 = alongX ? y1 : x1, minor2 = alongX ? y2 : x2;
    const long long majorLow = alongX ? box.left : box.top;
    const long long majorHigh = alongX ? box.right : box.bottom;
    const long long length = std::llabs(major2 - major1);
    const long long step = major2 >= major1 ? 1 : -1;
    const long long rise = minor2 - minor1;
    // Steps i with major1 + step * i within [majorLow, majorHigh].
    long long first = 0, last = length;
    if (step > 0) {
        first = std::max(first, majorLow - major1);
        last = std::min(last, majorHigh - major1);
    } else {
        first = std::max(first, major1 - majorHigh);
        last = std::min(last, major1 - majorLow);
    }
    for (long long i = first; i <= last; ++i) {
        long long offset = 0;
        if (length > 0) {
            offset = (2 * i * std::llabs(rise) + length) / (2 * length);
            if (rise < 0) offset = -offset;
        }
        const long long major = major1 + step * i;
        const long long minor = minor1 + offset;
        if (alongX) {
            Plot(box, major, minor, colour);
        } else {
            Plot(box, minor, major, colour);
        }
    }
}

void DrawLine(long long x1, long long y1, long long x2, long long y2) {
    const GraphicsState& graphics = Graphics();
    const ClipBox box = ClipOf(graphics.viewPort);
    const long long left = graphics.viewPort.left, top = graphics.viewPort.top;
    x1 = Clamp(x1) + left;
    x2 = Clamp(x2) + left;
    y1 = Clamp(y1) + top;
    y2 = Clamp(y2) + top;
    if (graphics.lineThickness != kThickWidth) {
        RasterLine(box, x1, y1, x2, y2, graphics.colour);
        return;
    }
    // A thick line is three lines side by side across its longer axis.
    const bool alongX = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
    for (long long d = -1; d <= 1; ++d) {
        if (alongX) {
            RasterLine(box, x1, y1 + d, x2, y2 + d, graphics.colour);
        } else {
            RasterLine(box, x1 + d, y1, x2 + d, y2, graphics.colour);
        }
    }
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

int FillColourAt(long long x, long long y) {
    const GraphicsState& graphics = Graphics();
    const bool on = (kPatterns[graphics.fillPattern][y & 7] >> (7 - (x & 7))) & 1;
    return on ? graphics.fillColour : graphics.backgroundColour;
}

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
    Image& page = ActivePage();
    for (int y = v.top; y <= v.bottom; ++y) {
        std::fill(page.begin() + y * kScreenWidth + v.left, page.begin() + y * kScreenWidth + v.right + 1,
                  static_cast<std::uint8_t>(graphics.backgroundColour));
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
    Plot(ClipOf(v), Clamp(x) + v.left, Clamp(y) + v.top, colour);
}

int GetPixel(int x, int y) {
    const ViewPort& v = Graphics().viewPort;
    const long long ax = Clamp(x) + v.left, ay = Clamp(y) + v.top;
    if (ax < 0 || ax >= kScreenWidth || ay < 0 || ay >= kScreenHeight) return 0;
    return ActivePage()[ay * kScreenWidth + ax];
}

void FloodFill(int x, int y, int border) {
    const ViewPort& v = Graphics().viewPort;
    const ClipBox box = ClipOf(ViewPort{v.left, v.top, v.right, v.bottom, true});
    const long long seedX = Clamp(x) + v.left, seedY = Clamp(y) + v.top;
    if (seedX < box.left || seedX > box.right || seedY < box.top || seedY > box.bottom) return;
    Image& page = ActivePage();
    border &= 0x0F;
    std::vector<bool> visited(page.size(), false);
    auto open = [&](long long px, long long py) {
        const std::size_t at = static_cast<std::size_t>(py * kScreenWidth + px);
        return !visited[at] && page[at] != border;
    };
    if (!open(seedX, seedY)) return;
    std::vector<std::pair<long long, long long>> pending{{seedX, seedY}};
    while (!pending.empty()) {
        const auto [sx, sy] = pending.back();
        pending.pop_back();
        if (!open(sx, sy)) continue;
        long long left = sx, right = sx;
        while (left > box.left && open(left - 1, sy)) --left;
        while (right < box.right && open(right + 1, sy)) ++right;
        for (long long px = left; px <= right; ++px) {
            const std::size_t at = static_cast<std::size_t>(sy * kScreenWidth + px);
            visited[at] = true;
            page[at] = static_cast<std::uint8_t>(FillColourAt(px, sy));
        }
        for (const long long ny : {sy - 1, sy + 1}) {
            if (ny < box.top || ny > box.bottom) continue;
            bool inRun = false;
            for (long long px = left; px <= right; ++px) {
                const bool isOpen = open(px, ny);
                if (isOpen && !inRun) pending.emplace_back(px, ny);
                inRun = isOpen;
            }
        }
    }
}

}  // namespace platform

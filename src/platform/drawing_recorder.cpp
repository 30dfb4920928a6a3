/*
 * Records what is drawn and works out which recorded shapes still show on a page. The Tell
 * functions append to the recording the machine points to, and the Retell functions amend its last
 * entry, so they must directly follow the telling they correct. WhatShows replays one page's
 * shapes in drawing order into an owner map and a picture of its own, then compares that picture
 * with the real one; VisibleShapes makes a plain list of the result. The replay must cover the
 * same pixels as the painter did, which is why lines go through PaintLine again.
 */
#include "platform/drawing_recorder.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/machine.hpp"

namespace platform {
namespace {

constexpr ClipBox kScreen{0, 0, kScreenWidth - 1, kScreenHeight - 1};

// Edges are inclusive: one pixel has left == right, and the default, right = -1 with left = 0, is
// empty.
struct Area {
    long long left = 0, top = 0, right = -1, bottom = -1;
    bool Empty() const { return left > right || top > bottom; }
};

// Boxes that do not meet come out with crossed edges, which Empty() reports: columns 10 to 20
// against 30 to 40 give 30 to 20.
Area Intersection(const Area& a, const ClipBox& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The pixels a shape may touch: within its ends (a thick line one more each
// way), its clip and the screen.
Area ReachOf(const DrawnShape& shape) {
    Area area{std::min(shape.x1, shape.x2), std::min(shape.y1, shape.y2),
              std::max(shape.x1, shape.x2), std::max(shape.y1, shape.y2)};
    // Only the first end counts for a pixel. One at (50, 60) with x2 and y2 left at 0 would
    // otherwise reach back to the origin.
    if (shape.kind == ShapeKind::Pixel) area = {shape.x1, shape.y1, shape.x1, shape.y1};
    if (shape.kind == ShapeKind::Line && shape.thick) {
        area = {area.left - 1, area.top - 1, area.right + 1, area.bottom + 1};
    }
    area = Intersection(area, shape.clip);
    return Intersection(area, kScreen);
}

// Index into a row-by-row page: (3, 2) is 2 * 640 + 3 = 1283. The point must be on the screen, as
// nothing is checked here.
std::size_t At(long long x, long long y) { return static_cast<std::size_t>(y * kScreenWidth + x); }

// Calls mark(x, y) for every screen pixel the shape paints.
template <typename Mark>
void ForEachPaintedPixel(const DrawnShape& shape, std::vector<std::uint8_t>& scratch, Mark mark) {
    const Area area = ReachOf(shape);
    if (area.Empty()) return;
    if (shape.kind != ShapeKind::Line) {
        for (long long y = area.top; y <= area.bottom; ++y) {
            for (long long x = area.left; x <= area.right; ++x) mark(x, y);
        }
        return;
    }
    // The line painted alone onto a picture of just its reach, moved to the
    // origin: the painter's steps depend on the ends' differences only.
    const int width = static_cast<int>(area.right - area.left + 1);
    const int height = static_cast<int>(area.bottom - area.top + 1);
    // Clears what the previous line left as well as setting the size; the caller passes the same
    // vector each time so that its memory is reused.
    scratch.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    const Canvas canvas{scratch, width, height};
    const ClipBox clip{shape.clip.left - area.left, shape.clip.top - area.top,
                       shape.clip.right - area.left, shape.clip.bottom - area.top};
    // Painted in colour 1 whatever the shape's own colour is: a black line, colour 0, could not be
    // told from the cleared scratch picture.
    PaintLine(canvas, clip, shape.x1 - area.left, shape.y1 - area.top, shape.x2 - area.left,
              shape.y2 - area.top, 1, shape.thick);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (scratch[static_cast<std::size_t>(y) * width + x] != 0)
                mark(area.left + x, area.top + y);
        }
    }
}

}  // namespace

DrawnShape FilledRectangle(int page, int colour, const ClipBox& clip, long long left, long long top,
                           long long right, long long bottom) {
    DrawnShape shape;
    shape.kind = ShapeKind::Rectangle;
    shape.page = page;
    shape.colour = colour & 0x0F;
    shape.clip = clip;
    shape.x1 = left;
    shape.y1 = top;
    shape.x2 = right;
    shape.y2 = bottom;
    shape.from = {static_cast<double>(left), static_cast<double>(top)};
    shape.to = {static_cast<double>(right), static_cast<double>(bottom)};
    return shape;
}

// Only the pointer is kept, so the recording must outlive its installation, or null must be
// installed first.
void InstallDrawingRecorder(ShapeRecording* recorder) { TheMachine().recorder = recorder; }

bool RecorderInstalled() { return TheMachine().recorder != nullptr; }

void TellRecorder(const DrawnShape& shape) {
    if (ShapeRecording* recorder = TheMachine().recorder) recorder->shapes.push_back(shape);
}

void TellRecorder(const WrittenText& text) {
    if (ShapeRecording* recorder = TheMachine().recorder) recorder->texts.push_back(text);
}

// The host and the recorder are corrected independently, since either may be present without the
// other. Each one's last text must equal `written`; if another text has been told since, it stays
// as it is.
void RetellLastText(const std::string& written, const std::string& reading) {
    Machine& machine = TheMachine();
    if (machine.hostReadsText && machine.lastToldText.text == written) {
        // Told again in the same box, it takes the place of what it was.
        machine.lastToldText.text = reading;
        machine.host->GraphicsTextWritten(machine.lastToldText);
    }
    ShapeRecording* recorder = machine.recorder;
    if (recorder == nullptr || recorder->texts.empty()) return;
    if (recorder->texts.back().text == written) recorder->texts.back().text = reading;
}

void RetellLastShapeAsLetter() {
    ShapeRecording* recorder = TheMachine().recorder;
    if (recorder != nullptr && !recorder->shapes.empty()) recorder->shapes.back().textStroke = true;
}

void PaintShape(Canvas canvas, const DrawnShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Line:
            PaintLine(canvas, shape.clip, shape.x1, shape.y1, shape.x2, shape.y2, shape.colour,
                      shape.thick);
            break;
        case ShapeKind::Pixel:
            PaintPixel(canvas, shape.clip, shape.x1, shape.y1, shape.colour);
            break;
        case ShapeKind::Rectangle:
            PaintRectangle(canvas, shape.clip, shape.x1, shape.y1, shape.x2, shape.y2,
                           shape.colour);
            break;
    }
}

// The picture must hold a full 640 x 350 page. With a rectangle, a line on it and a second
// rectangle hiding the line, shows is {true, false, true}. Ownership goes by order and not by
// colour, so a shape painted over in its own colour is hidden too.
ShapesOnPage WhatShows(const std::vector<DrawnShape>& shapes, int page, const Image& picture) {
    const std::size_t pixels = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;
    // The last shape over each pixel, one more than its index (0: none);
    // half the memory of an index of its own, and a page less to fault in.
    std::vector<std::uint32_t> owner(pixels, 0);
    Image replay(pixels, 0);  // a page starts black
    std::vector<std::uint8_t> scratch;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const DrawnShape& shape = shapes[i];
        if (shape.page != page) continue;
        const auto colour = static_cast<std::uint8_t>(shape.colour & 0x0F);
        const auto mark = static_cast<std::uint32_t>(i + 1);
        if (shape.kind != ShapeKind::Line) {
            // A whole page cleared is a quarter of a million pixels: row by row.
            const Area area = ReachOf(shape);
            // Empty() is tested before any index is made, because a shape wholly off the screen
            // can have crossed columns and yet a valid range of rows.
            for (long long y = area.top; !area.Empty() && y <= area.bottom; ++y) {
                const auto from = static_cast<std::ptrdiff_t>(At(area.left, y));
                // The right edge is inclusive but std::fill stops before its end, hence the 1
                // added: columns 3 to 5 of row 2 fill indices 1283 up to, not including, 1286.
                const auto to = static_cast<std::ptrdiff_t>(At(area.right, y)) + 1;
                std::fill(owner.begin() + from, owner.begin() + to, mark);
                std::fill(replay.begin() + from, replay.begin() + to, colour);
            }
            continue;
        }
        ForEachPaintedPixel(shape, scratch, [&](long long x, long long y) {
            owner[At(x, y)] = mark;
            replay[At(x, y)] = colour;
        });
    }
    ShapesOnPage what;
    // Sized for the whole recording, so indices match the caller's and shapes of other pages stay
    // false.
    what.shows.assign(shapes.size(), false);
    // Neighbours mostly share their owner: each run is told once.
    std::uint32_t last = 0;
    for (const std::uint32_t mark : owner) {
        if (mark == last) continue;
        last = mark;
        if (mark != 0) what.shows[mark - 1] = true;
    }
    // What the shapes do not explain, as runs along each row.
    for (long long y = 0; y < kScreenHeight; ++y) {
        if (std::memcmp(picture.data() + At(0, y), replay.data() + At(0, y), kScreenWidth) == 0)
            continue;
        for (long long x = 0; x < kScreenWidth;) {
            const std::uint8_t colour = picture[At(x, y)];
            if (replay[At(x, y)] == colour) {
                ++x;
                continue;
            }
            long long end = x;
            // A run goes on only while the colour stays the same and the replay still disagrees.
            // With picture 4 4 4 7 and replay 0 0 4 7, the run covers the first two pixels; the
            // third is already explained.
            while (end + 1 < kScreenWidth && picture[At(end + 1, y)] == colour &&
                   replay[At(end + 1, y)] != colour) {
                ++end;
            }
            what.unexplained.push_back(FilledRectangle(page, colour, kScreen, x, y, end, y));
            x = end + 1;
        }
    }
    return what;
}

// Painted in order onto a black page, the result gives the picture again: a dropped shape was the
// last over no pixel, and the unexplained runs come last with the picture's own colours.
std::vector<DrawnShape> VisibleShapes(const std::vector<DrawnShape>& shapes, int page,
                                      const Image& picture) {
    const ShapesOnPage what = WhatShows(shapes, page, picture);
    std::vector<DrawnShape> visible;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (what.shows[i]) visible.push_back(shapes[i]);
    }
    visible.insert(visible.end(), what.unexplained.begin(), what.unexplained.end());
    return visible;
}

}  // namespace platform

#include "tool/private/vector_picture.hpp"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "host/palette_png.hpp"

namespace tool {
namespace {

using platform::ClipBox;
using platform::DrawnShape;
using platform::RealPoint;
using platform::ShapeKind;

constexpr ClipBox kScreen{0, 0, platform::kScreenWidth - 1, platform::kScreenHeight - 1};

void SetColour(cairo_t* cr, const Palette& palette, int colour) {
    const platform::Rgb& rgb = palette[static_cast<std::size_t>(colour & 0x0F)];
    cairo_set_source_rgb(cr, rgb.red / 255.0, rgb.green / 255.0, rgb.blue / 255.0);
}

bool SameClip(const ClipBox& a, const ClipBox& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool CoversScreen(const ClipBox& clip) {
    return clip.left <= kScreen.left && clip.top <= kScreen.top && clip.right >= kScreen.right &&
           clip.bottom >= kScreen.bottom;
}

// Shapes drawn one after another in the same way go into one path, so that
// where they overlap nothing is painted twice.
bool SameBatch(const DrawnShape& a, const DrawnShape& b) {
    const bool aFills = a.kind != ShapeKind::Line, bFills = b.kind != ShapeKind::Line;
    return aFills == bFills && a.colour == b.colour && a.thick == b.thick && a.page == b.page &&
           SameClip(a.clip, b.clip);
}

// The pixels a rectangle or pixel paints: itself within its clip and the screen.
void AddFilledArea(cairo_t* cr, const DrawnShape& shape) {
    long long left = shape.x1, top = shape.y1, right = shape.x2, bottom = shape.y2;
    if (shape.kind == ShapeKind::Pixel) right = left, bottom = top;
    left = std::max({left, shape.clip.left, kScreen.left});
    top = std::max({top, shape.clip.top, kScreen.top});
    right = std::min({right, shape.clip.right, kScreen.right});
    bottom = std::min({bottom, shape.clip.bottom, kScreen.bottom});
    if (left > right || top > bottom) return;
    cairo_rectangle(cr, static_cast<double>(left), static_cast<double>(top),
                    static_cast<double>(right - left + 1), static_cast<double>(bottom - top + 1));
}

// A line of no length paints the one pixel under it.
void AddDot(cairo_t* cr, RealPoint at) { cairo_rectangle(cr, at.x, at.y, 1, 1); }

// The part of the segment near the screen, or false when none is: cairo's
// fixed-point coordinates cannot hold the far ends a line may have.
bool NearScreen(RealPoint& from, RealPoint& to) {
    constexpr double kMargin = 8;
    const double low[2] = {-kMargin, -kMargin};
    const double high[2] = {platform::kScreenWidth + kMargin, platform::kScreenHeight + kMargin};
    const double start[2] = {from.x, from.y}, delta[2] = {to.x - from.x, to.y - from.y};
    double enter = 0, leave = 1;
    for (int axis = 0; axis < 2; ++axis) {
        if (delta[axis] == 0) {
            if (start[axis] < low[axis] || start[axis] > high[axis]) return false;
            continue;
        }
        double t1 = (low[axis] - start[axis]) / delta[axis], t2 = (high[axis] - start[axis]) / delta[axis];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
    }
    if (enter > leave) return false;
    to = {start[0] + leave * delta[0], start[1] + leave * delta[1]};
    from = {start[0] + enter * delta[0], start[1] + enter * delta[1]};
    return true;
}

// Pixel (x, y) is the unit square from (x, y), so a line runs between the
// centres of its end pixels; a thick one is three side by side, as painted.
void AddLine(cairo_t* cr, const DrawnShape& shape, bool& penAt, RealPoint& pen) {
    const bool alongX = std::llabs(shape.x2 - shape.x1) >= std::llabs(shape.y2 - shape.y1);
    const int copies = shape.thick ? 3 : 1;
    for (int copy = 0; copy < copies; ++copy) {
        const double d = shape.thick ? copy - 1 : 0;
        const double dx = alongX ? 0 : d, dy = alongX ? d : 0;
        RealPoint from{shape.from.x + 0.5 + dx, shape.from.y + 0.5 + dy};
        RealPoint to{shape.to.x + 0.5 + dx, shape.to.y + 0.5 + dy};
        if (!NearScreen(from, to)) continue;
        // Letters are drawn stroke after stroke: carry on from the last end.
        if (!penAt || shape.thick || pen.x != from.x || pen.y != from.y) cairo_move_to(cr, from.x, from.y);
        cairo_line_to(cr, to.x, to.y);
        pen = to;
        penAt = true;
    }
}

bool IsDot(const DrawnShape& shape) {
    return shape.from.x == shape.to.x && shape.from.y == shape.to.y;
}

void DrawBatch(cairo_t* cr, const Palette& palette, const std::vector<DrawnShape>& shapes,
               std::size_t first, std::size_t end) {
    const DrawnShape& head = shapes[first];
    cairo_save(cr);
    if (head.kind == ShapeKind::Line && !CoversScreen(head.clip)) {
        cairo_rectangle(cr, static_cast<double>(head.clip.left), static_cast<double>(head.clip.top),
                        static_cast<double>(head.clip.right - head.clip.left + 1),
                        static_cast<double>(head.clip.bottom - head.clip.top + 1));
        cairo_clip(cr);
    }
    SetColour(cr, palette, head.colour);
    if (head.kind != ShapeKind::Line) {
        for (std::size_t i = first; i < end; ++i) AddFilledArea(cr, shapes[i]);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    bool penAt = false;
    RealPoint pen;
    bool anyDot = false;
    for (std::size_t i = first; i < end; ++i) {
        if (IsDot(shapes[i]) && !shapes[i].thick) {
            anyDot = true;
            continue;
        }
        AddLine(cr, shapes[i], penAt, pen);
    }
    cairo_stroke(cr);
    if (anyDot) {
        for (std::size_t i = first; i < end; ++i) {
            if (IsDot(shapes[i]) && !shapes[i].thick) AddDot(cr, shapes[i].from);
        }
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void DrawShapes(cairo_t* cr, const std::vector<DrawnShape>& shapes, const Palette& palette) {
    // The screen's pixel grid on the 4:3 picture; a pen one pixel across is
    // then as wide and as tall as a screen pixel.
    cairo_scale(cr, kPictureWidth / platform::kScreenWidth, kPictureHeight / platform::kScreenHeight);
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (std::size_t first = 0; first < shapes.size();) {
        std::size_t end = first + 1;
        while (end < shapes.size() && SameBatch(shapes[first], shapes[end])) ++end;
        DrawBatch(cr, palette, shapes, first, end);
        first = end;
    }
}

// Cairo writes the file into memory; the caller writes it out.
cairo_status_t Append(void* bytes, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(bytes)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Draws and finishes the surface; whether all went well.
bool Finish(cairo_surface_t* surface, const std::vector<DrawnShape>& shapes, const Palette& palette) {
    bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        cairo_t* cr = cairo_create(surface);
        DrawShapes(cr, shapes, palette);
        ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    }
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace

int ScreenRowOf(int y, int rows) {
    const int row = static_cast<int>((2LL * y + 1) * platform::kScreenHeight / (2LL * rows));
    return std::clamp(row, 0, platform::kScreenHeight - 1);
}

std::optional<std::string> VectorPicture(const std::vector<DrawnShape>& shapes,
                                         const Palette& palette, VectorFormat format,
                                         const std::string& title) {
    std::string bytes;
    cairo_surface_t* surface = nullptr;
    if (format == VectorFormat::Svg) {
        surface = cairo_svg_surface_create_for_stream(Append, &bytes, kPictureWidth, kPictureHeight);
        cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    } else {
        surface = cairo_pdf_surface_create_for_stream(Append, &bytes, kPictureWidth, kPictureHeight);
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "zqtool");
    }
    if (!Finish(surface, shapes, palette)) return std::nullopt;
    return bytes;
}

std::optional<std::string> BlockPicture(const platform::Image& page, const Palette& palette,
                                        int scale) {
    // Each row of the picture is a row of the screen, widened: one palette
    // number a pixel, made once for each run of rows that show the same row.
    const int width = platform::kScreenWidth * scale;
    const int height = static_cast<int>(kPictureHeight) * scale;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
    int widened = -1;
    return host::PalettePngBytes(width, height, palette, host::PngEffort::Fastest, [&](int y) {
        const int screenRow = ScreenRowOf(y, height);
        if (screenRow != widened) {
            const std::uint8_t* source = page.data() + screenRow * platform::kScreenWidth;
            for (int x = 0; x < platform::kScreenWidth; ++x) {
                std::fill_n(row.begin() + x * scale, scale, static_cast<std::uint8_t>(source[x] & 0x0F));
            }
            widened = screenRow;
        }
        return static_cast<const std::uint8_t*>(row.data());
    });
}

}  // namespace tool

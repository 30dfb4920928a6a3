#include "tool/private/vector_picture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "host/palette_png.hpp"
#include "tool/private/cairo_library.hpp"
#include "tool/private/curve_paths.hpp"
#include "tool/private/plot_legend.hpp"
#include "tool/private/repeated_strokes.hpp"
#include "tool/private/tick_rows.hpp"
#include "tool/private/word_layer.hpp"

namespace tool {
namespace {

using platform::ClipBox;
using platform::DrawnShape;
using platform::Point;
using platform::ShapeKind;

constexpr ClipBox kScreen{0, 0, platform::kScreenWidth - 1, platform::kScreenHeight - 1};

void SetColour(cairo_t* cr, const Palette& palette, int colour) {
    const platform::Rgb& rgb = palette[static_cast<std::size_t>(colour & 0x0F)];
    Cairo().cairo_set_source_rgb(cr, rgb.red / 255.0, rgb.green / 255.0, rgb.blue / 255.0);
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
           a.textStroke == b.textStroke && SameClip(a.clip, b.clip);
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
    Cairo().cairo_rectangle(cr, static_cast<double>(left), static_cast<double>(top),
                            static_cast<double>(right - left + 1),
                            static_cast<double>(bottom - top + 1));
}

// A line of no length paints the one pixel under it.
void AddDot(cairo_t* cr, Point at) { Cairo().cairo_rectangle(cr, at.x, at.y, 1, 1); }

// The part of the segment near the screen, or false when none is: cairo's
// fixed-point coordinates cannot hold the far ends a line may have.
bool NearScreen(Point& from, Point& to) {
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
        double t1 = (low[axis] - start[axis]) / delta[axis],
               t2 = (high[axis] - start[axis]) / delta[axis];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
    }
    if (enter > leave) return false;
    to = {start[0] + leave * delta[0], start[1] + leave * delta[1]};
    from = {start[0] + enter * delta[0], start[1] + enter * delta[1]};
    return true;
}

// Where a line's ends are taken from: the points the drawing meant, or the
// pixels it painted.
enum class Ends : std::uint8_t { Meant, Painted };

// Curves and letters go through the points the drawing meant; the rest
// through the pixels it painted.
Ends EndsOf(const PlotPicture& picture, const DrawnShape& shape) {
    const bool meant = shape.textStroke ||
                       picture.unrounded[static_cast<std::size_t>(shape.colour & 0x0F)];
    return meant ? Ends::Meant : Ends::Painted;
}

// The line's ends, as it is drawn.
Point FromOf(const DrawnShape& shape, Ends ends) {
    return ends == Ends::Meant
               ? shape.from
               : Point{static_cast<double>(shape.x1), static_cast<double>(shape.y1)};
}
Point ToOf(const DrawnShape& shape, Ends ends) {
    return ends == Ends::Meant
               ? shape.to
               : Point{static_cast<double>(shape.x2), static_cast<double>(shape.y2)};
}

// Pixel (x, y) is the unit square from (x, y), so a line runs between the
// centres of its end pixels; a thick one is three side by side, as painted.
// Letters are drawn stroke after stroke, so a stroke that starts where the
// pen stopped (the returned point; none before the first) carries on.
std::optional<Point> AddLine(cairo_t* cr, const DrawnShape& shape, Ends ends,
                             std::optional<Point> pen) {
    const bool alongX = std::llabs(shape.x2 - shape.x1) >= std::llabs(shape.y2 - shape.y1);
    const int copies = shape.thick ? 3 : 1;
    for (int copy = 0; copy < copies; ++copy) {
        const double d = shape.thick ? copy - 1 : 0;
        const double dx = alongX ? 0 : d, dy = alongX ? d : 0;
        const Point start = FromOf(shape, ends), end = ToOf(shape, ends);
        Point from{start.x + 0.5 + dx, start.y + 0.5 + dy};
        Point to{end.x + 0.5 + dx, end.y + 0.5 + dy};
        if (!NearScreen(from, to)) continue;
        if (!pen || shape.thick || pen->x != from.x || pen->y != from.y)
            Cairo().cairo_move_to(cr, from.x, from.y);
        Cairo().cairo_line_to(cr, to.x, to.y);
        pen = to;
    }
    return pen;
}

bool IsDot(const DrawnShape& shape, Ends ends) {
    const Point from = FromOf(shape, ends), to = ToOf(shape, ends);
    return from.x == to.x && from.y == to.y;
}

void SetDashes(cairo_t* cr, const CurvePen& pen) {
    const DashPattern dashes = DashesOf(pen);
    if (dashes.gap == 0) {
        Cairo().cairo_set_dash(cr, nullptr, 0, 0);
        return;
    }
    const double pattern[] = {dashes.ink, dashes.gap};
    Cairo().cairo_set_dash(cr, pattern, 2, 0);
}

// Strokes the path with the pen, in picture units: the pen is as wide and
// its dashes as long whichever way a line runs.
void StrokeWithPen(cairo_t* cr, const PlotPicture& picture, const CurvePen& pen,
                   cairo_line_cap_t cap) {
    Cairo().cairo_save(cr);
    Cairo().cairo_scale(cr, 1, 1 / picture.rowHeight);
    Cairo().cairo_set_line_width(cr, pen.width);
    Cairo().cairo_set_line_cap(cr, cap);
    SetDashes(cr, pen);
    Cairo().cairo_stroke(cr);
    Cairo().cairo_restore(cr);
}

cairo_line_cap_t CapOf(const CurvePen& pen) {
    // A dash ends where its pattern says; a dot is round.
    return pen.pattern == LinePattern::Dashed ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND;
}

// A curve's pieces of one colour, each unbroken stretch as one path.
void DrawCurve(cairo_t* cr, const PlotPicture& picture, std::size_t first, std::size_t end) {
    std::vector<Piece> pieces;
    for (std::size_t i = first; i < end; ++i) {
        Point from{picture.shapes[i].from.x + 0.5, picture.shapes[i].from.y + 0.5};
        Point to{picture.shapes[i].to.x + 0.5, picture.shapes[i].to.y + 0.5};
        if (NearScreen(from, to)) pieces.push_back({from, to});
    }
    std::vector<Stretch> stretches = JoinedStretches(pieces);
    // A tenth of a pixel: far below what a pen one pixel across shows.
    constexpr double kTolerance = 0.1;
    for (Stretch& stretch : stretches) stretch = Simplified(stretch, kTolerance);
    std::vector<Point> dots;
    for (const Stretch& stretch : stretches) {
        if (stretch.size() == 1) {
            dots.push_back(stretch.front());
            continue;
        }
        Cairo().cairo_move_to(cr, stretch.front().x, stretch.front().y);
        for (std::size_t k = 1; k < stretch.size(); ++k)
            Cairo().cairo_line_to(cr, stretch[k].x, stretch[k].y);
    }
    const CurvePen& pen =
        picture.curvePens[static_cast<std::size_t>(picture.shapes[first].colour & 0x0F)];
    if (pen.width == 0) {
        Cairo().cairo_stroke(cr);
        for (const Point& dot : dots) AddDot(cr, {dot.x - 0.5, dot.y - 0.5});
        Cairo().cairo_fill(cr);
        return;
    }
    StrokeWithPen(cr, picture, pen, CapOf(pen));
    if (dots.empty()) return;
    // A piece of no length: one dot of the pen.
    for (const Point& dot : dots) {
        Cairo().cairo_move_to(cr, dot.x, dot.y);
        Cairo().cairo_line_to(cr, dot.x, dot.y);
    }
    StrokeWithPen(cr, picture, {LinePattern::Solid, pen.width}, CAIRO_LINE_CAP_ROUND);
}

bool IsReference(const PlotPicture& picture, const DrawnShape& shape) {
    return !shape.textStroke && (shape.colour & 0x0F) == picture.reference.colour;
}

// A piece of a line drawn in pieces (an arc, a circle) keeps its joins;
// only marks on their own go into rows.
bool JoinsNeighbour(const std::vector<DrawnShape>& shapes, std::size_t first, std::size_t end,
                    std::size_t i) {
    const auto meets = [](const DrawnShape& a, const DrawnShape& b) {
        return a.x2 == b.x1 && a.y2 == b.y1;
    };
    return (i > first && meets(shapes[i - 1], shapes[i])) ||
           (i + 1 < end && meets(shapes[i], shapes[i + 1]));
}

// A batch of letters' strokes as one run, from its first stroke's start;
// none when a stroke is thick or runs off the screen, or there is none.
// Strokes of no length are dots, drawn on their own.
struct PlacedRun {
    StrokeRun run;
    Point at;
};
std::optional<PlacedRun> TextRunOf(const PlotPicture& picture, std::size_t first, std::size_t end) {
    PlacedRun placed;
    for (std::size_t i = first; i < end; ++i) {
        const DrawnShape& shape = picture.shapes[i];
        if (!shape.textStroke || shape.thick) return std::nullopt;
        if (IsDot(shape, Ends::Meant)) continue;
        const Point from{shape.from.x + 0.5, shape.from.y + 0.5};
        const Point to{shape.to.x + 0.5, shape.to.y + 0.5};
        Point nearFrom = from, nearTo = to;
        if (!NearScreen(nearFrom, nearTo) || nearFrom.x != from.x || nearFrom.y != from.y ||
            nearTo.x != to.x || nearTo.y != to.y) {
            return std::nullopt;
        }
        if (placed.run.empty()) placed.at = from;
        placed.run.push_back({{from.x - placed.at.x, from.y - placed.at.y},
                              {to.x - placed.at.x, to.y - placed.at.y}});
    }
    if (placed.run.empty()) return std::nullopt;
    return placed;
}

// A batch of letters' strokes that the file draws elsewhere too, as the
// glyph of its run; false when it is not one.
bool DrawnAsGlyph(cairo_t* cr, const PlotPicture& picture, std::size_t first, std::size_t end) {
    const std::optional<PlacedRun> placed = TextRunOf(picture, first, end);
    if (!placed) return false;
    const std::optional<unsigned long> glyph = RepeatedGlyph(cr, placed->run);
    if (!glyph) return false;
    // The stroke the glyph leaves out, drawn as a line: it gives the pen
    // the text's colour, which some readers stroke a glyph with.
    const RunStroke& stroke = placed->run[*LoneStroke(placed->run)];
    Cairo().cairo_move_to(cr, placed->at.x + stroke.from.x, placed->at.y + stroke.from.y);
    Cairo().cairo_line_to(cr, placed->at.x + stroke.to.x, placed->at.y + stroke.to.y);
    Cairo().cairo_stroke(cr);
    for (std::size_t i = first; i < end; ++i) {
        if (IsDot(picture.shapes[i], Ends::Meant)) AddDot(cr, picture.shapes[i].from);
    }
    Cairo().cairo_fill(cr);
    ShowRepeated(cr, {{*glyph, placed->at.x, placed->at.y}});
    return true;
}

void DrawBatch(cairo_t* cr, const PlotPicture& picture, std::size_t first, std::size_t end) {
    const std::vector<DrawnShape>& shapes = picture.shapes;
    const DrawnShape& head = shapes[first];
    Cairo().cairo_save(cr);
    if (head.kind == ShapeKind::Line && !CoversScreen(head.clip)) {
        Cairo().cairo_rectangle(cr, static_cast<double>(head.clip.left),
                                static_cast<double>(head.clip.top),
                                static_cast<double>(head.clip.right - head.clip.left + 1),
                                static_cast<double>(head.clip.bottom - head.clip.top + 1));
        Cairo().cairo_clip(cr);
    }
    const bool reference = IsReference(picture, head);
    if (reference) {
        const platform::Rgb& rgb = picture.reference.ink;
        Cairo().cairo_set_source_rgb(cr, rgb.red / 255.0, rgb.green / 255.0, rgb.blue / 255.0);
    } else {
        SetColour(cr, picture.palette, head.colour);
    }
    if (head.kind != ShapeKind::Line) {
        for (std::size_t i = first; i < end; ++i) AddFilledArea(cr, shapes[i]);
        Cairo().cairo_fill(cr);
        Cairo().cairo_restore(cr);
        return;
    }
    if (!head.textStroke && !head.thick && EndsOf(picture, head) == Ends::Meant) {
        DrawCurve(cr, picture, first, end);
        Cairo().cairo_restore(cr);
        return;
    }
    if (head.textStroke && DrawnAsGlyph(cr, picture, first, end)) {
        Cairo().cairo_restore(cr);
        return;
    }
    std::optional<Point> pen;
    bool anyDot = false;
    std::vector<const DrawnShape*> rounded;
    for (std::size_t i = first; i < end; ++i) {
        const Ends ends = EndsOf(picture, shapes[i]);
        if (IsDot(shapes[i], ends) && !shapes[i].thick) {
            anyDot = true;
        } else if (ends == Ends::Meant || JoinsNeighbour(shapes, first, end, i)) {
            pen = AddLine(cr, shapes[i], ends, pen);
        } else {
            rounded.push_back(&shapes[i]);
        }
    }
    const TickRows ticks = RowsOfTicks(rounded);
    for (const DrawnShape* line : ticks.others) pen = AddLine(cr, *line, Ends::Painted, pen);
    if (reference && !head.thick) {
        StrokeWithPen(cr, picture, {LinePattern::Solid, picture.reference.width},
                      CAIRO_LINE_CAP_SQUARE);
        for (const TickRow& row : ticks.rows)
            StrokeTickRow(cr, row, picture.reference.width, picture.rowHeight);
    } else {
        Cairo().cairo_stroke(cr);
        for (const TickRow& row : ticks.rows) StrokeTickRow(cr, row, 1, 1);
    }
    if (anyDot) {
        for (std::size_t i = first; i < end; ++i) {
            const DrawnShape& dot = shapes[i];
            const Ends ends = EndsOf(picture, dot);
            if (IsDot(dot, ends) && !dot.thick) AddDot(cr, FromOf(dot, ends));
        }
        Cairo().cairo_fill(cr);
    }
    Cairo().cairo_restore(cr);
}

// Text with a place and a size near the screen: cairo's fixed-point
// coordinates and its font matrices hold nothing else.
bool Layable(const platform::WrittenText& text) {
    const auto within = [](double value, double low, double high) {
        return value >= low && value <= high;
    };
    return within(text.left, -platform::kScreenWidth, 2.0 * platform::kScreenWidth) &&
           within(text.baseline, -platform::kScreenHeight, 2.0 * platform::kScreenHeight) &&
           within(text.width, 0.01, 8.0 * platform::kScreenWidth) &&
           within(text.capHeight, 0.01, 2.0 * platform::kScreenHeight);
}

// The words under the strokes: each as wide and as tall as its letters.
void LayTexts(cairo_t* cr, const PlotPicture& picture) {
    Cairo().cairo_save(cr);
    SetColour(cr, picture.palette, platform::kBlack);
    SelectSans(cr, CAIRO_FONT_WEIGHT_NORMAL);
    for (const platform::WrittenText& text : picture.texts) {
        if (!Layable(text)) continue;
        LayWords(cr, text.text, text.left, text.baseline, text.width, text.capHeight);
    }
    Cairo().cairo_restore(cr);
}

void DrawShapes(cairo_t* cr, const PlotPicture& picture) {
    Cairo().cairo_save(cr);
    // The screen's pixel grid on the picture; a pen one pixel across is
    // then as wide and as tall as a screen pixel.
    Cairo().cairo_scale(cr, kPictureWidth / platform::kScreenWidth, picture.rowHeight);
    LayTexts(cr, picture);
    Cairo().cairo_set_line_width(cr, 1.0);
    Cairo().cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    Cairo().cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (std::size_t first = 0; first < picture.shapes.size();) {
        std::size_t end = first + 1;
        while (end < picture.shapes.size() && SameBatch(picture.shapes[first], picture.shapes[end]))
            ++end;
        DrawBatch(cr, picture, first, end);
        first = end;
    }
    Cairo().cairo_restore(cr);
}

// Cairo writes the file into memory; the caller writes it out.
cairo_status_t Append(void* bytes, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(bytes)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Where a run of shapes may paint, in pixels.
struct Area {
    double left = 0, top = 0, right = -1, bottom = -1;
};

bool Meet(const Area& a, const Area& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Area Joined(const Area& a, const Area& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

Area AreaOf(const PlotPicture& picture, const DrawnShape& shape) {
    const auto x1 = static_cast<double>(shape.x1), y1 = static_cast<double>(shape.y1);
    if (shape.kind != ShapeKind::Line) {
        const double x2 = shape.kind == ShapeKind::Pixel ? x1 : static_cast<double>(shape.x2);
        const double y2 = shape.kind == ShapeKind::Pixel ? y1 : static_cast<double>(shape.y2);
        return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
    }
    const Ends ends = EndsOf(picture, shape);
    const Point from = FromOf(shape, ends), to = ToOf(shape, ends);
    // A pixel's pen covers the pixel; a thick line a pixel more each side;
    // a curve's pen on paper (2.4 units at most) up to 1.2 from its middle.
    double half = 0.5;
    if (shape.thick) half = 1.5;
    if (ends == Ends::Meant && !shape.textStroke) half = 1.5;
    return {std::min(from.x, to.x) + 0.5 - half, std::min(from.y, to.y) + 0.5 - half,
            std::max(from.x, to.x) + 0.5 + half, std::max(from.y, to.y) + 0.5 + half};
}

// Lines through pixels and letters' strokes may be drawn earlier, beside
// the like ones before them; curves and fills stay where they are.
bool Gatherable(const PlotPicture& picture, const DrawnShape& shape) {
    return shape.kind == ShapeKind::Line &&
           (shape.textStroke || EndsOf(picture, shape) == Ends::Painted);
}

}  // namespace

std::vector<StrokeRun> TextRuns(const PlotPicture& picture) {
    std::vector<StrokeRun> runs;
    for (std::size_t first = 0; first < picture.shapes.size();) {
        std::size_t end = first + 1;
        while (end < picture.shapes.size() && SameBatch(picture.shapes[first], picture.shapes[end]))
            ++end;
        if (picture.shapes[first].kind == ShapeKind::Line && picture.shapes[first].textStroke) {
            if (std::optional<PlacedRun> placed = TextRunOf(picture, first, end))
                runs.push_back(std::move(placed->run));
        }
        first = end;
    }
    return runs;
}

std::vector<DrawnShape> GatheredShapes(std::vector<DrawnShape> shapes, const PlotPicture& picture) {
    struct Group {
        std::vector<std::pair<std::size_t, std::size_t>> runs;  // [first, end) of shapes
        Area area;
        bool gatherable = false;
    };
    std::vector<Group> groups;
    for (std::size_t first = 0; first < shapes.size();) {
        std::size_t end = first + 1;
        while (end < shapes.size() && SameBatch(shapes[first], shapes[end])) ++end;
        Area area = AreaOf(picture, shapes[first]);
        for (std::size_t i = first + 1; i < end; ++i)
            area = Joined(area, AreaOf(picture, shapes[i]));
        const bool gatherable = Gatherable(picture, shapes[first]);
        // A run joins the last like group when nothing drawn since meets it:
        // drawn earlier, it is covered by nothing it was not covered by.
        Group* into = nullptr;
        for (std::size_t g = groups.size(); gatherable && g-- > 0;) {
            Group& group = groups[g];
            if (group.gatherable && SameBatch(shapes[group.runs.front().first], shapes[first])) {
                into = &group;
                break;
            }
            if (Meet(group.area, area)) break;
        }
        if (into != nullptr) {
            into->runs.push_back({first, end});
            into->area = Joined(into->area, area);
        } else {
            groups.push_back({{{first, end}}, area, gatherable});
        }
        first = end;
    }
    std::vector<DrawnShape> gathered;
    gathered.reserve(shapes.size());
    for (const Group& group : groups) {
        for (const auto& [first, end] : group.runs) {
            for (std::size_t i = first; i < end; ++i) gathered.push_back(std::move(shapes[i]));
        }
    }
    return gathered;
}

int ScreenRowOf(int y, int rows) {
    const int row = static_cast<int>((2LL * y + 1) * platform::kScreenHeight / (2LL * rows));
    return std::clamp(row, 0, platform::kScreenHeight - 1);
}

double PictureHeight(const PlotPicture& picture) {
    return platform::kScreenHeight * picture.rowHeight;
}

DashPattern DashesOf(const CurvePen& pen) {
    switch (pen.pattern) {
        case LinePattern::Solid: return {};
        case LinePattern::Dashed: return {6, 4};
        case LinePattern::Dotted: return {0, 2.2 * pen.width};
    }
    return {};
}

void SetInk(cairo_t* cr, const Palette& palette, int colour) { SetColour(cr, palette, colour); }

void SetPen(cairo_t* cr, const CurvePen& pen) {
    Cairo().cairo_set_line_width(cr, pen.width);
    Cairo().cairo_set_line_cap(cr, CapOf(pen));
    SetDashes(cr, pen);
}

void DrawPlotPicture(cairo_t* cr, const PlotPicture& picture) {
    Cairo().cairo_save(cr);
    // Within its own place, a picture's background covers no more than the
    // picture: a file keeps the words laid under it.
    Cairo().cairo_rectangle(cr, 0, 0, kPictureWidth,
                            PictureHeight(picture) + LegendHeight(picture));
    Cairo().cairo_clip(cr);
    DrawShapes(cr, picture);
    Cairo().cairo_translate(cr, 0, PictureHeight(picture));
    DrawLegend(cr, picture);
    Cairo().cairo_restore(cr);
}

platform::Outcome<std::string> VectorFile(VectorFormat format, double width, double height,
                                          SvgUnit unit, const std::string& title,
                                          const std::function<void(cairo_t*)>& draw) {
    if (const platform::Outcome<> opened = OpenCairo(); !opened) return opened.Reason();
    std::string bytes;
    cairo_surface_t* surface = nullptr;
    if (format == VectorFormat::Svg) {
        surface = Cairo().cairo_svg_surface_create_for_stream(Append, &bytes, width, height);
        Cairo().cairo_svg_surface_set_document_unit(
            surface, unit == SvgUnit::Pixels ? CAIRO_SVG_UNIT_PX : CAIRO_SVG_UNIT_PT);
    } else {
        surface = Cairo().cairo_pdf_surface_create_for_stream(Append, &bytes, width, height);
        Cairo().cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
        Cairo().cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "zqtool");
    }
    bool ok = Cairo().cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    WordLayer words;
    if (ok) {
        cairo_t* cr = Cairo().cairo_create(surface);
        if (format == VectorFormat::Svg) AttachWordLayer(cr, &words);
        draw(cr);
        ok = Cairo().cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        Cairo().cairo_destroy(cr);
        Cairo().cairo_surface_finish(surface);
        ok = ok && Cairo().cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    }
    Cairo().cairo_surface_destroy(surface);
    ReleaseCairoCaches();
    if (!ok) return platform::FailedBecause("cairo could not draw the file");
    InsertWordLayer(bytes, words);
    return bytes;
}

platform::Outcome<std::string> VectorPicture(PlotPicture picture, VectorFormat format,
                                             const std::string& title) {
    if (const platform::Outcome<> wrapped = WrapLegend(picture); !wrapped) return wrapped.Reason();
    const double height = PictureHeight(picture) + LegendHeight(picture);
    return VectorFile(format, kPictureWidth, height, SvgUnit::Pixels, title,
                      [&picture](cairo_t* cr) { DrawPlotPicture(cr, picture); });
}

platform::Outcome<std::string> BlockPicture(const platform::Image& page, const Palette& palette,
                                            int scale, double rowHeight) {
    // Each row of the picture is a row of the screen, widened: one palette
    // number a pixel, made once for each run of rows that show the same row.
    const int width = platform::kScreenWidth * scale;
    const int height = static_cast<int>(std::lround(platform::kScreenHeight * rowHeight)) * scale;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
    int widened = -1;
    const auto widenedRow = [&](int y) {
        const int screenRow = ScreenRowOf(y, height);
        if (screenRow != widened) {
            const std::uint8_t* source = page.data() + screenRow * platform::kScreenWidth;
            for (int x = 0; x < platform::kScreenWidth; ++x) {
                std::fill_n(row.begin() + x * scale, scale,
                            static_cast<std::uint8_t>(source[x] & 0x0F));
            }
            widened = screenRow;
        }
        return static_cast<const std::uint8_t*>(row.data());
    };
    std::optional<std::string> png = host::PalettePngBytes(width, height, palette,
                                                           host::PngEffort::Fastest, widenedRow);
    if (!png) return platform::FailedBecause("the PNG could not be encoded");
    return std::move(*png);
}

}  // namespace tool

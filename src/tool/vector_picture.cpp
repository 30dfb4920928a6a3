#include "tool/private/vector_picture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "host/palette_png.hpp"
#include "tool/private/caption_text.hpp"
#include "tool/private/cairo_library.hpp"
#include "tool/private/curve_paths.hpp"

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

// Curves and letters go through the points the drawing meant; the rest
// through the pixels it painted.
bool Unrounded(const PlotPicture& picture, const DrawnShape& shape) {
    return shape.textStroke || picture.unrounded[static_cast<std::size_t>(shape.colour & 0x0F)];
}

// The line's ends, as it is drawn.
Point FromOf(const DrawnShape& shape, bool unrounded) {
    return unrounded ? shape.from
                     : Point{static_cast<double>(shape.x1), static_cast<double>(shape.y1)};
}
Point ToOf(const DrawnShape& shape, bool unrounded) {
    return unrounded ? shape.to
                     : Point{static_cast<double>(shape.x2), static_cast<double>(shape.y2)};
}

// Pixel (x, y) is the unit square from (x, y), so a line runs between the
// centres of its end pixels; a thick one is three side by side, as painted.
void AddLine(cairo_t* cr, const DrawnShape& shape, bool unrounded, bool& penAt, Point& pen) {
    const bool alongX = std::llabs(shape.x2 - shape.x1) >= std::llabs(shape.y2 - shape.y1);
    const int copies = shape.thick ? 3 : 1;
    for (int copy = 0; copy < copies; ++copy) {
        const double d = shape.thick ? copy - 1 : 0;
        const double dx = alongX ? 0 : d, dy = alongX ? d : 0;
        const Point start = FromOf(shape, unrounded), end = ToOf(shape, unrounded);
        Point from{start.x + 0.5 + dx, start.y + 0.5 + dy};
        Point to{end.x + 0.5 + dx, end.y + 0.5 + dy};
        if (!NearScreen(from, to)) continue;
        // Letters are drawn stroke after stroke: carry on from the last end.
        if (!penAt || shape.thick || pen.x != from.x || pen.y != from.y)
            Cairo().cairo_move_to(cr, from.x, from.y);
        Cairo().cairo_line_to(cr, to.x, to.y);
        pen = to;
        penAt = true;
    }
}

bool IsDot(const DrawnShape& shape, bool unrounded) {
    const Point from = FromOf(shape, unrounded), to = ToOf(shape, unrounded);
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
    const std::vector<Stretch> stretches = JoinedStretches(pieces);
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
    if (!head.textStroke && !head.thick && Unrounded(picture, head)) {
        DrawCurve(cr, picture, first, end);
        Cairo().cairo_restore(cr);
        return;
    }
    bool penAt = false;
    Point pen;
    bool anyDot = false;
    for (std::size_t i = first; i < end; ++i) {
        if (IsDot(shapes[i], Unrounded(picture, shapes[i])) && !shapes[i].thick) {
            anyDot = true;
            continue;
        }
        AddLine(cr, shapes[i], Unrounded(picture, shapes[i]), penAt, pen);
    }
    if (reference && !head.thick) {
        StrokeWithPen(cr, picture, {LinePattern::Solid, picture.reference.width},
                      CAIRO_LINE_CAP_SQUARE);
    } else {
        Cairo().cairo_stroke(cr);
    }
    if (anyDot) {
        for (std::size_t i = first; i < end; ++i) {
            const DrawnShape& dot = shapes[i];
            const bool unrounded = Unrounded(picture, dot);
            if (IsDot(dot, unrounded) && !dot.thick) AddDot(cr, FromOf(dot, unrounded));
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
    Cairo().cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                                   CAIRO_FONT_WEIGHT_NORMAL);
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

constexpr double kLegendLine = 26;    // units from one legend line to the next
constexpr double kLegendText = 17;    // the legend's letters
constexpr double kLegendSample = 48;  // the stretch of line before each caption
constexpr double kCaptionLeft = 16 + kLegendSample;
constexpr double kCaptionRight = kPictureWidth - 8;
constexpr double kDejaVuCapitals = 0.73;  // DejaVu Sans's capitals, of its size

// Where a run sits: its size and how far its baseline is raised.
double SizeOf(const TextRun& run) {
    return run.level == TextLevel::Base ? kLegendText : kLegendText * 0.7;
}
double RaiseOf(const TextRun& run) {
    if (run.level == TextLevel::Raised) return kLegendText * 0.4;
    if (run.level == TextLevel::Lowered) return -kLegendText * 0.2;
    return 0;
}

double RunWidth(cairo_t* cr, const TextRun& run) {
    Cairo().cairo_set_font_size(cr, SizeOf(run));
    cairo_text_extents_t extents{};
    Cairo().cairo_text_extents(cr, run.text.c_str(), &extents);
    return extents.x_advance;
}

double RowWidth(cairo_t* cr, const std::vector<TextRun>& row) {
    double width = 0;
    for (const TextRun& run : row) width += RunWidth(cr, run);
    return width;
}

// The caption's words: runs split at the spaces of ordinary text, each
// word keeping the space after it.
std::vector<std::vector<TextRun>> WordsOf(const std::vector<TextRun>& caption) {
    std::vector<std::vector<TextRun>> words(1);
    for (const TextRun& run : caption) {
        if (run.level != TextLevel::Base) {
            words.back().push_back(run);
            continue;
        }
        std::size_t at = 0;
        while (at < run.text.size()) {
            const std::size_t space = run.text.find(' ', at);
            const std::size_t end = space == std::string::npos ? run.text.size() : space + 1;
            words.back().push_back({TextLevel::Base, run.text.substr(at, end - at)});
            if (space != std::string::npos) words.emplace_back();
            at = end;
        }
    }
    if (words.back().empty()) words.pop_back();
    return words;
}

std::vector<std::vector<TextRun>> WrappedRows(cairo_t* cr, const std::vector<TextRun>& caption) {
    std::vector<std::vector<TextRun>> rows;
    for (const std::vector<TextRun>& word : WordsOf(caption)) {
        std::vector<TextRun> longer = rows.empty() ? word : rows.back();
        if (!rows.empty()) longer.insert(longer.end(), word.begin(), word.end());
        // Trailing spaces take no room at the end of a row.
        std::vector<TextRun> trimmed = longer;
        while (!trimmed.empty() && trimmed.back().level == TextLevel::Base &&
               trimmed.back().text.ends_with(' ')) {
            trimmed.back().text.pop_back();
            if (trimmed.back().text.empty()) trimmed.pop_back();
        }
        if (!rows.empty() && RowWidth(cr, trimmed) <= kCaptionRight - kCaptionLeft) {
            rows.back() = longer;
        } else if (rows.empty() && RowWidth(cr, trimmed) <= kCaptionRight - kCaptionLeft) {
            rows.push_back(longer);
        } else {
            rows.push_back(word);
        }
    }
    return rows;
}

void DrawCaptionRow(cairo_t* cr, const PlotPicture& picture, const LegendLine& line,
                    const std::vector<TextRun>& row, double baseline) {
    const double room = kCaptionRight - kCaptionLeft;
    const double width = RowWidth(cr, row);
    // A word longer than a whole row is narrowed to fit.
    const double squeeze = width > room ? room / width : 1;
    // The reader's words under the letters, which are drawn as outlines.
    SetColour(cr, picture.palette, platform::kBlack);
    LayWords(cr, ReadableText(row), kCaptionLeft, baseline, width * squeeze,
             kLegendText * kDejaVuCapitals);
    SetColour(cr, picture.palette, line.colour);
    Cairo().cairo_save(cr);
    Cairo().cairo_translate(cr, kCaptionLeft, baseline);
    Cairo().cairo_scale(cr, squeeze, 1);
    double x = 0;
    for (const TextRun& run : row) {
        Cairo().cairo_move_to(cr, x, -RaiseOf(run));
        Cairo().cairo_set_font_size(cr, SizeOf(run));
        Cairo().cairo_text_path(cr, run.text.c_str());
        x += RunWidth(cr, run);
    }
    Cairo().cairo_fill(cr);
    Cairo().cairo_restore(cr);
}

void DrawLegend(cairo_t* cr, const PlotPicture& picture) {
    if (picture.legend.empty()) return;
    Cairo().cairo_save(cr);
    Cairo().cairo_translate(cr, 0, PictureHeight(picture));
    Cairo().cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                                   CAIRO_FONT_WEIGHT_NORMAL);
    double y = kLegendLine * 0.5 + 4;
    for (const LegendLine& line : picture.legend) {
        // The curve's own line, as it is drawn.
        SetColour(cr, picture.palette, line.colour);
        const CurvePen pen = line.pen.width == 0 ? CurvePen{line.pen.pattern, 1} : line.pen;
        Cairo().cairo_set_line_width(cr, pen.width);
        Cairo().cairo_set_line_cap(cr, CapOf(pen));
        SetDashes(cr, pen);
        Cairo().cairo_move_to(cr, 8, y);
        Cairo().cairo_line_to(cr, 8 + kLegendSample, y);
        Cairo().cairo_stroke(cr);
        const std::vector<std::vector<TextRun>> one = {line.caption};
        for (const std::vector<TextRun>& row : line.rows.empty() ? one : line.rows) {
            DrawCaptionRow(cr, picture, line, row, y + kLegendText * 0.36);
            y += kLegendLine;
        }
    }
    Cairo().cairo_restore(cr);
}

// Words shown, where an SVG file lays them as text: the baseline's start,
// the letters' size and the words' width, in the file's units.
struct PlacedWords {
    double x = 0, y = 0, size = 0, width = 0;
    std::string text;
};
using WordLayer = std::vector<PlacedWords>;
const cairo_user_data_key_t kWordLayer{};

std::string EscapedForXml(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// The words as SVG text elements that paint nothing, before the end tag.
void LayWords(std::string& svg, const WordLayer& layer) {
    const std::size_t end = svg.rfind("</svg>");
    if (end == std::string::npos || layer.empty()) return;
    std::string words = "<g fill-opacity=\"0\" font-family=\"DejaVu Sans\">\n";
    char number[160];
    for (const PlacedWords& placed : layer) {
        std::snprintf(number, sizeof number,
                      "<text x=\"%.3f\" y=\"%.3f\" font-size=\"%.3f\" textLength=\"%.3f\" "
                      "lengthAdjust=\"spacingAndGlyphs\">",
                      placed.x, placed.y, placed.size, placed.width);
        words += number + EscapedForXml(placed.text) + "</text>\n";
    }
    words += "</g>\n";
    svg.insert(end, words);
}

// Cairo writes the file into memory; the caller writes it out.
cairo_status_t Append(void* bytes, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(bytes)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

int ScreenRowOf(int y, int rows) {
    const int row = static_cast<int>((2LL * y + 1) * platform::kScreenHeight / (2LL * rows));
    return std::clamp(row, 0, platform::kScreenHeight - 1);
}

void ShowWords(cairo_t* cr, const std::string& text) {
    auto* layer = static_cast<WordLayer*>(Cairo().cairo_get_user_data(cr, &kWordLayer));
    if (layer != nullptr && Cairo().cairo_has_current_point(cr)) {
        PlacedWords placed;
        Cairo().cairo_get_current_point(cr, &placed.x, &placed.y);
        cairo_text_extents_t extents{};
        Cairo().cairo_text_extents(cr, text.c_str(), &extents);
        double width = extents.x_advance, widthDown = 0;
        Cairo().cairo_user_to_device_distance(cr, &width, &widthDown);
        cairo_matrix_t font{};
        Cairo().cairo_get_font_matrix(cr, &font);
        double sizeAcross = 0, size = font.yy;
        Cairo().cairo_user_to_device_distance(cr, &sizeAcross, &size);
        Cairo().cairo_user_to_device(cr, &placed.x, &placed.y);
        placed.width = width;
        placed.size = std::fabs(size);
        placed.text = text;
        if (placed.width > 0 && placed.size > 0) layer->push_back(placed);
    }
    Cairo().cairo_show_text(cr, text.c_str());
}

double PictureHeight(const PlotPicture& picture) {
    return platform::kScreenHeight * picture.rowHeight;
}

double LegendHeight(const PlotPicture& picture) {
    std::size_t rows = 0;
    for (const LegendLine& line : picture.legend)
        rows += std::max<std::size_t>(1, line.rows.size());
    return picture.legend.empty() ? 0 : kLegendLine * static_cast<double>(rows) + 8;
}

DashPattern DashesOf(const CurvePen& pen) {
    switch (pen.pattern) {
        case LinePattern::Solid: return {};
        case LinePattern::Dashed: return {6, 4};
        case LinePattern::Dotted: return {0, 2.2 * pen.width};
    }
    return {};
}

bool WrapLegend(PlotPicture& picture) {
    std::string why;
    if (!OpenCairo(why)) return false;
    cairo_surface_t* surface = Cairo().cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = Cairo().cairo_create(surface);
    Cairo().cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                                   CAIRO_FONT_WEIGHT_NORMAL);
    for (LegendLine& line : picture.legend) line.rows = WrappedRows(cr, line.caption);
    const bool ok = Cairo().cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    Cairo().cairo_destroy(cr);
    Cairo().cairo_surface_destroy(surface);
    return ok;
}

void LayWords(cairo_t* cr, const std::string& text, double left, double baseline, double width,
              double capHeight) {
    if (text.empty() || !(width > 0) || !(capHeight > 0)) return;
    Cairo().cairo_set_font_size(cr, 1);
    cairo_text_extents_t measured{};
    Cairo().cairo_text_extents(cr, text.c_str(), &measured);
    if (measured.x_advance <= 0) return;
    const double size = capHeight / kDejaVuCapitals;
    auto* layer = static_cast<WordLayer*>(Cairo().cairo_get_user_data(cr, &kWordLayer));
    if (layer != nullptr) {
        // An SVG carries them as text elements only: cairo would draw outlines.
        PlacedWords placed{left, baseline, 0, width, text};
        double across = 0, down = size, widthDown = 0;
        Cairo().cairo_user_to_device(cr, &placed.x, &placed.y);
        Cairo().cairo_user_to_device_distance(cr, &across, &down);
        Cairo().cairo_user_to_device_distance(cr, &placed.width, &widthDown);
        placed.size = std::fabs(down);
        if (placed.width > 0 && placed.size > 0) layer->push_back(placed);
        return;
    }
    cairo_matrix_t scale;
    Cairo().cairo_matrix_init_scale(&scale, width / measured.x_advance, size);
    Cairo().cairo_set_font_matrix(cr, &scale);
    Cairo().cairo_move_to(cr, left, baseline);
    Cairo().cairo_show_text(cr, text.c_str());
    Cairo().cairo_new_path(cr);
}

void DrawPlotPicture(cairo_t* cr, const PlotPicture& picture) {
    Cairo().cairo_save(cr);
    // Within its own place, a picture's background covers no more than the
    // picture: a file keeps the words laid under it.
    Cairo().cairo_rectangle(cr, 0, 0, kPictureWidth,
                            PictureHeight(picture) + LegendHeight(picture));
    Cairo().cairo_clip(cr);
    DrawShapes(cr, picture);
    DrawLegend(cr, picture);
    Cairo().cairo_restore(cr);
}

std::optional<std::string> VectorFile(VectorFormat format, double width, double height,
                                      SvgUnit unit, const std::string& title,
                                      const std::function<void(cairo_t*)>& draw) {
    std::string why;
    if (!OpenCairo(why)) return std::nullopt;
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
        if (format == VectorFormat::Svg)
            Cairo().cairo_set_user_data(cr, &kWordLayer, &words, nullptr);
        draw(cr);
        ok = Cairo().cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        Cairo().cairo_destroy(cr);
        Cairo().cairo_surface_finish(surface);
        ok = ok && Cairo().cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    }
    Cairo().cairo_surface_destroy(surface);
    // Cairo's and fontconfig's caches are given back: a process that
    // writes one file needs them no more.
    Cairo().cairo_debug_reset_static_data();
    if (Cairo().FcFini != nullptr) Cairo().FcFini();
    if (!ok) return std::nullopt;
    LayWords(bytes, words);
    return bytes;
}

std::optional<std::string> VectorPicture(PlotPicture picture, VectorFormat format,
                                         const std::string& title) {
    if (!WrapLegend(picture)) return std::nullopt;
    const double height = PictureHeight(picture) + LegendHeight(picture);
    return VectorFile(format, kPictureWidth, height, SvgUnit::Pixels, title,
                      [&picture](cairo_t* cr) { DrawPlotPicture(cr, picture); });
}

std::optional<std::string> BlockPicture(const platform::Image& page, const Palette& palette,
                                        int scale, double rowHeight) {
    // Each row of the picture is a row of the screen, widened: one palette
    // number a pixel, made once for each run of rows that show the same row.
    const int width = platform::kScreenWidth * scale;
    const int height = static_cast<int>(std::lround(platform::kScreenHeight * rowHeight)) * scale;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
    int widened = -1;
    return host::PalettePngBytes(width, height, palette, host::PngEffort::Fastest, [&](int y) {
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
    });
}

}  // namespace tool

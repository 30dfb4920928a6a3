#pragma once
// Picture files of a page: the recorded shapes as vectors through cairo (SVG,
// PDF), or the page's pixels as blocks in a palette PNG (host/palette_png).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <cairo.h>

#include "platform/colour.hpp"
#include "platform/display_adapter.hpp"
#include "platform/drawing_recorder.hpp"
#include "platform/outcome.hpp"
#include "tool/private/paper_palette.hpp"
#include "tool/private/repeated_strokes.hpp"

namespace tool {

enum class VectorFormat { Svg, Pdf };

// The 640 x 350 pixel grid shown 640 x 480 units large: a screen pixel is
// 480 / 350 units tall, as on the monitors the screens were made for.
constexpr double kPictureWidth = 640;
constexpr double kPictureHeight = 480;

// How a curve is stroked, so that a grey printer keeps the curves apart.
enum class LinePattern : std::uint8_t { Solid, Dashed, Dotted };

// A curve's line on paper: its pattern and its width in picture units. A
// width of 0 is the screen's pen, one pixel across.
struct CurvePen {
    LinePattern pattern = LinePattern::Solid;
    double width = 0;
};

// The dash pattern of a pen in picture units: ink, then gap (none when solid).
struct DashPattern {
    double ink = 0, gap = 0;
};
DashPattern DashesOf(const CurvePen& pen);

// On paper the box, the grid and the ticks are lighter and thinner than
// every curve; their numbers and labels keep the colour's own ink.
struct ReferenceLines {
    int colour = -1;  // none
    platform::Rgb ink;
    double width = 1;  // picture units
};

// A piece of a caption: ordinary, raised (a power) or lowered (a base).
enum class TextLevel : std::uint8_t { Base, Raised, Lowered };
struct TextRun {
    TextLevel level = TextLevel::Base;
    std::string text;  // UTF-8
};

// A line of the legend under a picture: a stretch of the curve's line and
// its caption.
struct LegendLine {
    int colour = 0;
    CurvePen pen;
    std::vector<TextRun> caption;
    // The caption broken into rows that fit beside the stretch of line
    // (WrapLegend); one row until then.
    std::vector<std::vector<TextRun>> rows;
};

// What a vector picture of a plot is drawn from.
struct PlotPicture {
    std::vector<platform::DrawnShape> shapes;  // what shows, in the order drawn
    std::vector<platform::WrittenText> texts;  // carried as text under the strokes
    Palette palette = platform::kPalette;
    double rowHeight = kPictureHeight / platform::kScreenHeight;  // units a screen row is tall
    // By colour: the curves, drawn through the points the drawing meant,
    // not through the pixels they were rounded to (the grid's), each
    // stretch as one path.
    std::array<bool, 16> unrounded{};
    std::array<CurvePen, 16> curvePens{};  // by colour; letters keep the screen's pen
    ReferenceLines reference;
    // The capitals of the axes' numbers, the smallest a class must read, in
    // picture units; 0 without any.
    double numberHeight = 0;
    std::vector<LegendLine> legend;  // none: no legend
};

// The shapes in an order that draws the same picture in fewer runs: a run of
// lines through pixels or of letters' strokes moves up beside the last run
// like it (one colour, clip and pen) when nothing drawn in between comes
// near it, so that an axis's ticks and numbers, drawn in turn, become a
// run of ticks and a run of numbers.
// How tall the picture and its legend are, 640 units wide.
double PictureHeight(const PlotPicture& picture);

// The shapes in an order that draws the same picture in fewer runs: a run of
// lines through pixels or of letters' strokes moves up beside the last run
// like it (one colour, clip and pen) when nothing drawn in between comes
// near it, so that an axis's ticks and numbers, drawn in turn, become a
// run of ticks and a run of numbers. By the picture's curves and pens.
std::vector<platform::DrawnShape> GatheredShapes(std::vector<platform::DrawnShape> shapes,
                                                 const PlotPicture& picture);

// The runs of letters' strokes the picture draws, each as the strokes of
// one colour drawn in one go, as DrawPlotPicture draws them: where the
// context has a glyph of a run (RepeatedStrokes), the run is shown as it.
std::vector<StrokeRun> TextRuns(const PlotPicture& picture);

// Draws the picture with its top-left corner at the origin, and its legend
// under it. Every shape is painted in order in its palette colour: lines as
// one-pixel strokes between the points the drawing meant (pixel centres, or
// the real ends of letter strokes), pixels and rectangles as filled squares.
// The words written are laid under the strokes as text in the background's
// colour, so that a reader can find and select them where they show.
void DrawPlotPicture(cairo_t* cr, const PlotPicture& picture);

// The colour of the palette as cairo's source; the pen's width, ends and
// dashes as cairo's line.
void SetInk(cairo_t* cr, const Palette& palette, int colour);
void SetPen(cairo_t* cr, const CurvePen& pen);

// A vector file of width x height points (SVG in pixels when pixels is set)
// that draw paints; a PDF also carries the title. The file's bytes, or why
// cairo could not make them.
enum class SvgUnit { Pixels, Points };
platform::Outcome<std::string> VectorFile(VectorFormat format, double width, double height,
                                          SvgUnit unit, const std::string& title,
                                          const std::function<void(cairo_t*)>& draw);

// One plot as one file, as large as the picture and its legend.
platform::Outcome<std::string> VectorPicture(PlotPicture picture, VectorFormat format,
                                             const std::string& title);

// The page at scale times 640 x 480 as a palette PNG (or 350 times
// rowHeight rows): each screen pixel a block scale pixels wide, and each row
// of the picture shows the screen row nearest to it, so that 350 rows fill
// 480 (a block is about 1.37 times scale rows tall, some a row taller than
// others).
platform::Outcome<std::string> BlockPicture(const platform::Image& page, const Palette& palette,
                                            int scale,
                                            double rowHeight = kPictureHeight /
                                                               platform::kScreenHeight);

// The screen row shown at row y of a picture of this many rows.
int ScreenRowOf(int y, int rows);

}  // namespace tool

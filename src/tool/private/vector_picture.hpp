#pragma once
// Picture files of a page, written with cairo: the recorded shapes as vectors
// (SVG, PDF), or the page's pixels as blocks (PNG).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <cairo.h>

#include "platform/colour.hpp"
#include "platform/display_adapter.hpp"
#include "platform/drawing_recorder.hpp"
#include "tool/private/paper_palette.hpp"

namespace tool {

enum class VectorFormat { Svg, Pdf };

// The 640 x 350 pixel grid shown 640 x 480 units large: a screen pixel is
// 480 / 350 units tall, as on the monitors the screens were made for.
constexpr double kPictureWidth = 640;
constexpr double kPictureHeight = 480;

// How a curve is stroked, so that a grey printer keeps the curves apart.
enum class LinePattern : std::uint8_t { Solid, Dashed, Dotted };

// A line of the legend under a picture: a stretch of the curve's line and
// its caption as text.
struct LegendLine {
    int colour = 0;
    LinePattern pattern = LinePattern::Solid;
    std::string text;
};

// What a vector picture of a plot is drawn from.
struct PlotPicture {
    std::vector<platform::DrawnShape> shapes;  // what shows, in the order drawn
    std::vector<platform::WrittenText> texts;  // carried as text under the strokes
    Palette palette = platform::kPalette;
    double rowHeight = kPictureHeight / platform::kScreenHeight;  // units a screen row is tall
    std::array<LinePattern, 16> curvePatterns{};                  // by colour; letters stay solid
    // By colour: lines drawn through the points the drawing meant (the
    // curves'), not through the pixels they were rounded to (the grid's).
    std::array<bool, 16> unrounded{};
    std::vector<LegendLine> legend;  // none: no legend
};

// How tall the picture and its legend are, 640 units wide.
double PictureHeight(const PlotPicture& picture);
double LegendHeight(const PlotPicture& picture);

// Draws the picture with its top-left corner at the origin, and its legend
// under it. Every shape is painted in order in its palette colour: lines as
// one-pixel strokes between the points the drawing meant (pixel centres, or
// the real ends of letter strokes), pixels and rectangles as filled squares.
// The words written are laid under the strokes as text in the background's
// colour, so that a reader can find and select them where they show.
void DrawPlotPicture(cairo_t* cr, const PlotPicture& picture);

// Shows the text at the current point, as cairo_show_text does. In an SVG
// file, whose letters cairo draws as outlines, the words are also laid over
// them as text that shows nothing, so that a reader can find and select them.
void ShowWords(cairo_t* cr, const std::string& text);

// A vector file of width x height points (SVG in pixels when pixels is set)
// that draw paints; a PDF also carries the title. The file's bytes; nothing
// when cairo failed.
enum class SvgUnit { Pixels, Points };
std::optional<std::string> VectorFile(VectorFormat format, double width, double height,
                                      SvgUnit unit, const std::string& title,
                                      const std::function<void(cairo_t*)>& draw);

// One plot as one file, as large as the picture and its legend.
std::optional<std::string> VectorPicture(const PlotPicture& picture, VectorFormat format,
                                         const std::string& title);

// The page at scale times 640 x 480 as a palette PNG (or 350 times
// rowHeight rows): each screen pixel a block scale pixels wide, and each row
// of the picture shows the screen row nearest to it, so that 350 rows fill
// 480 (a block is about 1.37 times scale rows tall, some a row taller than
// others).
std::optional<std::string> BlockPicture(const platform::Image& page, const Palette& palette,
                                        int scale,
                                        double rowHeight = kPictureHeight /
                                                           platform::kScreenHeight);

// The screen row shown at row y of a picture of this many rows.
int ScreenRowOf(int y, int rows);

}  // namespace tool

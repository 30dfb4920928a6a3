/*
 * Turns a finished plot into the picture a vector file is drawn from. PictureOfPlot keeps the
 * shapes and texts of the plot's page and, for ink other than the screen's, adds a palette, pens
 * and a legend. Colour is what ties things together: a line shape or a caption belongs to the
 * curve whose colour it has. The legend's captions leave here unwrapped, with their rows empty.
 */
#include "tool/private/plot_picture.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "graphics/function_colour.hpp"
#include "model/function_set.hpp"
#include "tool/private/caption_text.hpp"
#include "tool/private/curve_paths.hpp"

namespace tool {
namespace {

struct Curve {
    model::Function which;
    CurvePen pen;
    const char* name;
};

// Solid, dashed, dotted: apart on any printer, in the order they are drawn;
// the dots wider, so that they show as dots. Every curve is wider than the
// grid's lines.
constexpr Curve kCurves[] = {{model::Function::F, {LinePattern::Solid, 1.5}, "F(x)"},
                             {model::Function::G, {LinePattern::Dashed, 1.5}, "G(x)"},
                             {model::Function::H, {LinePattern::Dotted, 2.4}, "H(x)"}};
constexpr double kReferenceWidth = 0.6;
constexpr int kAxesColour = platform::kLightRed;  // the box, the grid and their numbers

// Strokes that form letters do not count, so a caption in the curve's colour is no proof that the
// curve itself is there.
bool DrawsCurve(const std::vector<platform::DrawnShape>& shapes, int colour) {
    for (const platform::DrawnShape& shape : shapes) {
        if (shape.kind == platform::ShapeKind::Line && !shape.textStroke && shape.colour == colour)
            return true;
    }
    return false;
}

// The caption of a curve: the lines written in its colour, one after another.
std::vector<TextRun> CaptionRuns(const std::vector<CaptionLine>& lines, int colour) {
    std::vector<TextRun> caption;
    for (const CaptionLine& line : lines) {
        if (line.where.colour != colour) continue;
        if (!caption.empty()) caption.push_back({TextLevel::Base, " "});
        caption.insert(caption.end(), line.runs.begin(), line.runs.end());
    }
    // Blank runs at the end are dropped, so a caption of spaces alone comes out empty and the
    // caller can use the curve's name instead.
    while (!caption.empty() && caption.back().level == TextLevel::Base &&
           caption.back().text.find_first_not_of(' ') == std::string::npos) {
        caption.pop_back();
    }
    return caption;
}

}  // namespace

// The height of a pixel row, in column widths, at which a unit is as long down as across: 40
// pixels across and 30 down give 4/3.
double RoundRowHeight(double unitPixelsX, double unitPixelsY) {
    const double across = std::fabs(unitPixelsX), down = std::fabs(unitPixelsY);
    // Written as "not greater" so that NaN is refused too, along with zero and a ratio that
    // overflows.
    if (!(across > 0) || !(down > 0) || !std::isfinite(across / down)) {
        return kPictureHeight / platform::kScreenHeight;
    }
    return across / down;
}

PlotPicture PictureOfPlot(const FinishedPlot& plot, Ink ink, double rowHeight) {
    PlotPicture picture;
    for (const Curve& curve : kCurves)
        picture.unrounded[graphics::FunctionColour(curve.which)] = true;
    // The curve colours must be marked before this call, which reads them.
    picture.shapes = ShownShapes(plot.recording, plot.page, plot.picture, picture.unrounded);
    picture.shapes = GatheredShapes(std::move(picture.shapes), picture);
    std::vector<platform::WrittenText> shown;
    for (const platform::WrittenText& text : plot.texts) {
        if (text.page == plot.page) shown.push_back(text);
    }
    const std::vector<CaptionLine> lines = JoinedLines(shown);
    for (const CaptionLine& line : lines) picture.texts.push_back(line.where);
    picture.rowHeight = rowHeight;
    for (const platform::WrittenText& text : picture.texts) {
        const double height = text.capHeight * rowHeight;
        // Zero stands for no number found yet; of heights 12 and 9, the 9 is kept.
        const bool smaller = picture.numberHeight == 0 || height < picture.numberHeight;
        if (text.colour == kAxesColour && height > 0 && smaller) picture.numberHeight = height;
    }
    // The screen's picture ends here, without paper palette, curve pens or legend.
    if (ink == Ink::Screen) return picture;
    picture.palette = PaperPalette();
    picture.reference = {kAxesColour, PaperReferenceLine(), kReferenceWidth};
    for (const Curve& curve : kCurves) {
        const int colour = graphics::FunctionColour(curve.which);
        // Set even for a curve that is not drawn; only the legend leaves that one out.
        picture.curvePens[static_cast<std::size_t>(colour)] = curve.pen;
        if (!DrawsCurve(picture.shapes, colour)) continue;
        std::vector<TextRun> caption = CaptionRuns(lines, colour);
        if (caption.empty()) caption = {{TextLevel::Base, curve.name}};
        picture.legend.push_back({colour, curve.pen, caption, {}});
    }
    return picture;
}

}  // namespace tool

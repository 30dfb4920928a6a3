#include "tool/private/worksheet.hpp"

#include <algorithm>
#include <cmath>

#include "tool/private/cairo_library.hpp"
#include "tool/private/plot_legend.hpp"
#include "tool/private/word_layer.hpp"

namespace tool {
namespace {

constexpr double kMargin = 42;  // about 15 mm: inside what printers reach
constexpr double kGap = 18;     // between plots
constexpr double kTitleSize = 16;
constexpr double kLabelSize = 9;
constexpr double kFooterSize = 8;
constexpr double kLabelSpace = kLabelSize + 5;  // a label and the space under it

struct Layout {
    bool landscape = false;
    int columns = 1, rows = 1;
    double scale = 0;  // points per picture unit
    PageSize page;
};

// The largest common scale at which the plots fit this many columns.
Layout Fit(const Sheet& sheet, bool landscape, int columns) {
    Layout layout;
    layout.landscape = landscape;
    const PageSize upright = UprightSize(sheet.paper);
    layout.page = landscape ? PageSize{upright.height, upright.width} : upright;
    const int count = static_cast<int>(sheet.plots.size());
    layout.columns = columns;
    layout.rows = (count + columns - 1) / columns;
    double tallest = 0;  // picture units, legend included
    for (const SheetPlot& plot : sheet.plots) {
        tallest = std::max(tallest, PictureHeight(plot.picture) + LegendHeight(plot.picture));
    }
    const double top = kMargin + (sheet.title.empty() ? 0 : kTitleSize * 2);
    const double bottom = kMargin + kFooterSize * 2;
    const double cellWidth = (layout.page.width - 2 * kMargin - (columns - 1) * kGap) / columns;
    const double cellHeight = (layout.page.height - top - bottom - (layout.rows - 1) * kGap) /
                                  layout.rows -
                              kLabelSpace;
    layout.scale = std::max(0.0, std::min(cellWidth / kPictureWidth, cellHeight / tallest));
    return layout;
}

Layout BestLayout(const Sheet& sheet) {
    Layout best = Fit(sheet, false, 1);
    const int count = static_cast<int>(sheet.plots.size());
    for (const bool landscape : {false, true}) {
        for (int columns = 1; columns <= count; ++columns) {
            const Layout layout = Fit(sheet, landscape, columns);
            // Upright and fewer columns where it makes no difference.
            if (layout.scale > best.scale * 1.001) best = layout;
        }
    }
    return best;
}

void Write(cairo_t* cr, const std::string& text, double size, cairo_font_weight_t weight, double x,
           double baseline, bool centred) {
    const double left = centred ? x - WidthInFaces(cr, text, size, weight) / 2 : x;
    Cairo().cairo_move_to(cr, left, baseline);
    ShowInFaces(cr, text, size, weight);
}

void DrawSheet(cairo_t* cr, const Sheet& sheet, const Layout& layout) {
    const double width = layout.page.width, height = layout.page.height;
    Cairo().cairo_set_source_rgb(cr, 0, 0, 0);
    double top = kMargin;
    if (!sheet.title.empty()) {
        Write(cr, sheet.title, kTitleSize, CAIRO_FONT_WEIGHT_BOLD, width / 2, top + kTitleSize,
              true);
        top += kTitleSize * 2;
    }
    const double cellWidth = kPictureWidth * layout.scale;
    double cellHeight = 0;
    for (const SheetPlot& plot : sheet.plots) {
        cellHeight = std::max(
            cellHeight, (PictureHeight(plot.picture) + LegendHeight(plot.picture)) * layout.scale);
    }
    // The block of plots centred across the page.
    const double blockWidth = layout.columns * cellWidth + (layout.columns - 1) * kGap;
    const double left = (width - blockWidth) / 2;
    for (std::size_t i = 0; i < sheet.plots.size(); ++i) {
        const int column = static_cast<int>(i) % layout.columns,
                  row = static_cast<int>(i) / layout.columns;
        const double x = left + column * (cellWidth + kGap);
        const double y = top + row * (cellHeight + kLabelSpace + kGap);
        Cairo().cairo_set_source_rgb(cr, 0, 0, 0);
        Write(cr, sheet.plots[i].label, kLabelSize, CAIRO_FONT_WEIGHT_NORMAL, x, y + kLabelSize,
              false);
        Cairo().cairo_save(cr);
        Cairo().cairo_translate(cr, x, y + kLabelSpace);
        Cairo().cairo_scale(cr, layout.scale, layout.scale);
        const PlotPicture& picture = sheet.plots[i].picture;
        DrawPlotPicture(cr, picture);
        Cairo().cairo_restore(cr);
    }
    // A dark grey that reads as well as black text does (9.7 to 1 on white).
    Cairo().cairo_set_source_rgb(cr, 0x44 / 255.0, 0x44 / 255.0, 0x44 / 255.0);
    Write(cr, sheet.footer, kFooterSize, CAIRO_FONT_WEIGHT_NORMAL, width / 2, height - kMargin,
          true);
}

}  // namespace

PageSize UprightSize(PaperSize paper) {
    // ISO 216 A4 is 210 x 297 mm; US letter 8.5 x 11 inches.
    if (paper == PaperSize::A4) return {210 / 25.4 * 72, 297 / 25.4 * 72};
    return {8.5 * 72, 11 * 72};
}

std::optional<std::string> WorksheetFile(Sheet sheet, VectorFormat format,
                                         const std::string& documentTitle) {
    for (SheetPlot& plot : sheet.plots) {
        if (!WrapLegend(plot.picture)) return std::nullopt;
    }
    const Layout layout = BestLayout(sheet);
    return VectorFile(format, layout.page.width, layout.page.height, SvgUnit::Points, documentTitle,
                      [&](cairo_t* cr) { DrawSheet(cr, sheet, layout); });
}

}  // namespace tool

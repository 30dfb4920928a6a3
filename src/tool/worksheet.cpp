#include "tool/private/worksheet.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "tool/private/cairo_library.hpp"
#include "tool/private/plot_legend.hpp"
#include "tool/private/word_layer.hpp"

namespace tool {
namespace {

constexpr double kMargin = 10 / 25.4 * 72;  // 10 mm: inside what printers reach
constexpr double kGap = 18;                 // between plots
constexpr double kTitleSize = 16;
constexpr double kLabelSize = 9;
constexpr double kFooterSize = 8;
constexpr double kLabelSpace = kLabelSize + 5;  // a label and the space under it
// The numbers on the axes at least 2 mm tall on paper, so that a class can
// read them.
constexpr double kReadable = 2 / 25.4 * 72;

// Which way up a page is printed.
enum class Orientation { Upright, Landscape };

struct Layout {
    int columns = 1, rows = 1;  // on each page
    int perPage = 1, pages = 1;
    double scale = 0;  // points per picture unit
    PageSize page;
};

// Picture units, legend included.
double Tallest(const Sheet& sheet) {
    double tallest = 0;
    for (const SheetPlot& plot : sheet.plots) {
        tallest = std::max(tallest, PictureHeight(plot.picture) + LegendHeight(plot.picture));
    }
    return tallest;
}

// The capitals of the smallest numbers on the axes, in picture units.
double SmallestNumbers(const Sheet& sheet) {
    double smallest = 0;
    for (const SheetPlot& plot : sheet.plots) {
        const double height = plot.picture.numberHeight;
        if (height > 0 && (smallest == 0 || height < smallest)) smallest = height;
    }
    return smallest;
}

// The largest common scale at which this many columns and rows fit a page.
Layout Fit(const Sheet& sheet, double tallest, Orientation orientation, int columns, int rows) {
    Layout layout;
    const PageSize upright = UprightSize(sheet.paper);
    layout.page = orientation == Orientation::Landscape ? PageSize{upright.height, upright.width}
                                                        : upright;
    const int count = static_cast<int>(sheet.plots.size());
    layout.columns = columns;
    layout.rows = rows;
    layout.perPage = std::min(count, columns * rows);
    layout.pages = (count + layout.perPage - 1) / layout.perPage;
    const double top = kMargin + (sheet.title.empty() ? 0 : kTitleSize * 2);
    const double bottom = kMargin + kFooterSize * 2;
    const double cellWidth = (layout.page.width - 2 * kMargin - (columns - 1) * kGap) / columns;
    const double cellHeight = (layout.page.height - top - bottom - (rows - 1) * kGap) / rows -
                              kLabelSpace;
    layout.scale = std::max(0.0, std::min(cellWidth / kPictureWidth, cellHeight / tallest));
    return layout;
}

// As many plots a page as can be read, on as few pages as that takes; of
// those, the layout that shows them largest, upright and with fewer columns
// where it makes no difference.
Layout BestLayout(const Sheet& sheet) {
    const int count = static_cast<int>(sheet.plots.size());
    const double tallest = Tallest(sheet), smallest = SmallestNumbers(sheet);
    std::optional<Layout> best;
    Layout largest = Fit(sheet, tallest, Orientation::Upright, 1, 1);
    for (const Orientation orientation : {Orientation::Upright, Orientation::Landscape}) {
        for (int columns = 1; columns <= count; ++columns) {
            for (int rows = 1; (rows - 1) * columns < count; ++rows) {
                // No row left empty on the first page.
                if (columns * rows - count >= columns) break;
                const Layout layout = Fit(sheet, tallest, orientation, columns, rows);
                if (layout.perPage == 1 && layout.scale > largest.scale * 1.001) largest = layout;
                if (layout.scale * smallest < kReadable) continue;
                if (!best || layout.perPage > best->perPage ||
                    (layout.perPage == best->perPage && layout.scale > best->scale * 1.001)) {
                    best = layout;
                }
            }
        }
    }
    if (best) return *best;
    // Not even one plot a page is readable: each as large as a page shows it.
    largest.perPage = 1;
    largest.pages = count;
    return largest;
}

// Where x stands on a written line.
enum class Anchor { Left, Centre };

void Write(cairo_t* cr, const std::string& text, double size, cairo_font_weight_t weight, double x,
           double baseline, Anchor anchor) {
    const double left = anchor == Anchor::Centre ? x - WidthInFaces(cr, text, size, weight) / 2 : x;
    Cairo().cairo_move_to(cr, left, baseline);
    ShowInFaces(cr, text, size, weight);
}

void DrawPage(cairo_t* cr, const Sheet& sheet, const Layout& layout, int pageIndex) {
    const double width = layout.page.width, height = layout.page.height;
    Cairo().cairo_set_source_rgb(cr, 0, 0, 0);
    double top = kMargin;
    if (!sheet.title.empty()) {
        Write(cr, sheet.title, kTitleSize, CAIRO_FONT_WEIGHT_BOLD, width / 2, top + kTitleSize,
              Anchor::Centre);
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
    const std::size_t first = static_cast<std::size_t>(pageIndex * layout.perPage);
    const std::size_t end = std::min(sheet.plots.size(), first + layout.perPage);
    for (std::size_t i = first; i < end; ++i) {
        const int column = static_cast<int>(i - first) % layout.columns,
                  row = static_cast<int>(i - first) / layout.columns;
        const double x = left + column * (cellWidth + kGap);
        const double y = top + row * (cellHeight + kLabelSpace + kGap);
        Cairo().cairo_set_source_rgb(cr, 0, 0, 0);
        Write(cr, sheet.plots[i].label, kLabelSize, CAIRO_FONT_WEIGHT_NORMAL, x, y + kLabelSize,
              Anchor::Left);
        Cairo().cairo_save(cr);
        Cairo().cairo_translate(cr, x, y + kLabelSpace);
        Cairo().cairo_scale(cr, layout.scale, layout.scale);
        const PlotPicture& picture = sheet.plots[i].picture;
        DrawPlotPicture(cr, picture);
        Cairo().cairo_restore(cr);
    }
    // A dark grey that reads as well as black text does (9.7 to 1 on white).
    Cairo().cairo_set_source_rgb(cr, 0x44 / 255.0, 0x44 / 255.0, 0x44 / 255.0);
    const std::string page = layout.pages == 1 ? ""
                                               : " - page " + std::to_string(pageIndex + 1) +
                                                     " of " + std::to_string(layout.pages);
    // Its descenders too above the margin.
    Write(cr, sheet.footer + page, kFooterSize, CAIRO_FONT_WEIGHT_NORMAL, width / 2,
          height - kMargin - kFooterSize * 0.3, Anchor::Centre);
}

void DrawSheet(cairo_t* cr, const Sheet& sheet, const Layout& layout) {
    for (int page = 0; page < layout.pages; ++page) {
        if (page > 0) Cairo().cairo_show_page(cr);
        DrawPage(cr, sheet, layout, page);
    }
}

}  // namespace

PageSize UprightSize(PaperSize paper) {
    // ISO 216 A4 is 210 x 297 mm; US letter 8.5 x 11 inches.
    if (paper == PaperSize::A4) return {210 / 25.4 * 72, 297 / 25.4 * 72};
    return {8.5 * 72, 11 * 72};
}

platform::Outcome<PictureFile> WorksheetFile(Sheet sheet, VectorFormat format,
                                             const std::string& documentTitle) {
    for (SheetPlot& plot : sheet.plots) {
        if (platform::Outcome<> wrapped = WrapLegend(plot.picture); !wrapped) {
            return PictureFile(wrapped.Reason());
        }
    }
    const Layout layout = BestLayout(sheet);
    if (layout.pages > 1 && format == VectorFormat::Svg) {
        ReleaseCairoCaches();
        return platform::FailedBecause(
            std::to_string(sheet.plots.size()) + " plots take " + std::to_string(layout.pages) +
            " pages with tick numbers 2 mm tall (" + std::to_string(layout.perPage) +
            " a page), and an SVG holds one: write a PDF or draw fewer");
    }
    // A PDF holds each run of letters that two plots share once.
    RepeatedStrokes repeated;
    for (const SheetPlot& plot : sheet.plots) {
        const std::vector<StrokeRun> runs = format == VectorFormat::Pdf ? TextRuns(plot.picture)
                                                                        : std::vector<StrokeRun>{};
        for (const StrokeRun& run : runs) repeated.Count(run);
    }
    return VectorFile(format, layout.page.width, layout.page.height, SvgUnit::Points, documentTitle,
                      [&](cairo_t* cr) {
                          if (format == VectorFormat::Pdf) repeated.Attach(cr);
                          DrawSheet(cr, sheet, layout);
                      });
}

}  // namespace tool

#pragma once
// A printable page of plots: a title, the plots laid out in the orientation
// and the columns that show them largest within the margins, each with a
// label above it, and a small footer naming the files; more pages where one
// would show them too small to read.
#include <string>
#include <vector>

#include "platform/outcome.hpp"
#include "tool/private/vector_picture.hpp"

namespace tool {

enum class PaperSize { A4, Letter };

struct SheetPlot {
    std::string label;  // "SET.ZQN, plot N"
    PlotPicture picture;
};

struct Sheet {
    PaperSize paper = PaperSize::A4;
    std::string title;  // none when empty
    std::string footer;
    std::vector<SheetPlot> plots;
};

// Width and height of the page in points, upright.
struct PageSize {
    double width = 0, height = 0;
};
PageSize UprightSize(PaperSize paper);

// The most plots a sheet takes: at two a page, pages enough for a class.
constexpr int kMostSheetPlots = 48;

// A picture file's bytes, or why cairo could not make them.
using PictureFile = platform::Outcome<std::string>;

// As many plots a page as keep the numbers on their axes 2 mm tall or more
// on paper, on as many pages as that takes: a PDF of several
// pages, a footer counting them. The file, or why the sheet cannot be made
// so (an SVG of more than one page), which is the call's fault, not cairo's.
platform::Outcome<PictureFile> WorksheetFile(Sheet sheet, VectorFormat format,
                                             const std::string& documentTitle);

}  // namespace tool

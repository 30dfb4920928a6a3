#pragma once
// A printable page of plots: a title, the plots laid out in the orientation
// and the columns that show them largest within the margins, each with a
// label above it, and a small footer naming the files.
#include <optional>
#include <string>
#include <vector>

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

std::optional<std::string> WorksheetFile(Sheet sheet, VectorFormat format,
                                         const std::string& documentTitle);

}  // namespace tool

#pragma once
// The vector picture of a finished plot: its visible shapes and words in the
// screen's colours or in print colours, where printing also gives each curve
// its own line pattern and a legend that names it.
#include "tool/finished_plot.hpp"
#include "tool/private/vector_picture.hpp"

namespace tool {

enum class Ink { Screen, Paper };

// rowHeight: units a screen row is tall, a column being one unit wide.
PlotPicture PictureOfPlot(const FinishedPlot& plot, Ink ink, double rowHeight);

// A screen row's height that makes a world unit as long down as across on
// the frame of this calibration (its pixels per page unit both ways).
double RoundRowHeight(double unitPixelsX, double unitPixelsY);

}  // namespace tool

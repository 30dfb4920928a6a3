#pragma once
// The screen on which the user sets the plot window, the number of plotted
// points and the coordinate mode.
#include "model/function_set.hpp"

namespace plot {

void PlotParametersScreen(model::FunctionSet& set);

}  // namespace plot

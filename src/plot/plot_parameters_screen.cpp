#include "plot/plot_parameters_screen.hpp"

namespace plot {

void PlotParametersScreen(model::FunctionSet& set) { (void)set; }

}  // namespace plot

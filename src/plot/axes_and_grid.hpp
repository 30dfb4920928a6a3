#pragma once
// Axes with ticks and labels, or the polar grid, drawn inside the plot box.
#include "graphics/text_style.hpp"
#include "model/calibration_record.hpp"

namespace plot {

// mode 'R' rectangular axes, 'P' polar grid.
void DrawAxesOrGrid(const model::CalibrationRecord& frame, graphics::TextStyle style, char mode,
                    int colour);

}  // namespace plot

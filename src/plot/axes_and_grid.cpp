#include "plot/axes_and_grid.hpp"

namespace plot {

void DrawAxesOrGrid(const model::CalibrationRecord& frame, graphics::TextStyle style, char mode,
                    int colour) {
    (void)frame;
    (void)style;
    (void)mode;
    (void)colour;
}

}  // namespace plot

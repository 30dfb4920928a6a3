#pragma once
// The plot screens of main-menu items K to O: K edits the plot parameters
// and saves the set; L, M, N and O plot F, G, H, or F and G.
#include <cstdint>

#include "storage/file_list.hpp"
#include "graphics/text_style.hpp"
#include "model/calibration_record.hpp"
#include "model/function_set.hpp"

namespace plot {

void PlotScreen(model::CalibrationRecord calibration, char letter, std::int16_t& fileIndex,
                storage::FileList& fileList, model::FunctionSet& set);
void SetUpPlot(model::CalibrationRecord& frame, graphics::TextStyle& style,
               const model::FunctionSet& set, int colour);
void SetRectWindow(model::CalibrationRecord& frame, double xMin, double yMin, double xMax,
                   double yMax);
void SetPolarWindow(model::CalibrationRecord& frame, double radius);
// The curve, then its caption.
void PlotFunction(model::CalibrationRecord frame, graphics::TextStyle style,
                  model::Function which, const model::FunctionSet& set);
void DrawHCaption(const model::CalibrationRecord& frame, const graphics::TextStyle& style,
                  const model::FunctionSet& set);

}  // namespace plot

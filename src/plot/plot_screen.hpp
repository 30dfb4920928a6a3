#pragma once
// The plot screens of main-menu items L to O: F, G, H, or F and G over the
// box or the polar grid, each curve with its caption.
#include <optional>
#include <span>

#include "graphics/text_style.hpp"
#include "model/calibration_record.hpp"
#include "model/function_set.hpp"
#include "plot/curve_tracing.hpp"

namespace plot {

enum class PlotItem { F, G, FGAndH, FAndG };
// The item of main-menu letter L, M, N or O.
std::optional<PlotItem> PlotItemOf(char letter);
// The curves the item draws, in the order it draws them.
std::span<const model::Function> CurvesOf(PlotItem item);

// Plots the item's curves in turn, each with its caption, until a key is
// typed ahead, then waits for a line.
void PlotScreen(model::CalibrationRecord calibration, PlotItem item, const model::FunctionSet& set,
                Progress progress = Progress::Shown);
void SetUpPlot(model::CalibrationRecord& frame, graphics::TextStyle& style,
               const model::FunctionSet& set, int colour);
void SetRectWindow(model::CalibrationRecord& frame, double xMin, double yMin, double xMax,
                   double yMax);
void SetPolarWindow(model::CalibrationRecord& frame, double radius);
// The curve, then its caption.
void PlotFunction(model::CalibrationRecord frame, graphics::TextStyle style, model::Function which,
                  const model::FunctionSet& set, Progress progress = Progress::Shown);
void DrawHCaption(const model::FunctionSet& set);

}  // namespace plot

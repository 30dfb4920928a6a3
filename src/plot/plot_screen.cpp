/*
 * Draws a complete plot in graphics mode and waits for the user to finish with it. The chosen item
 * gives a list of curves; the setup opens graphics, then fits a rectangular or polar window into
 * the frame, and the axes or grid are drawn before the curves. Each curve is traced and captioned
 * on its own copy of frame and text style, so one curve's settings do not reach the next. The
 * curves actually drawn are then offered for pointer readout until a line is read.
 */
#include "plot/plot_screen.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "graphics/formula_caption.hpp"
#include "graphics/function_colour.hpp"
#include "graphics/graphics_session.hpp"
#include "graphics/standard_frame.hpp"
#include "plot/axes_and_grid.hpp"
#include "plot/curve_tracing.hpp"
#include "plot/pointer_readout.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/graphics_library.hpp"
#include "platform/graphics_text.hpp"
#include "platform/keyboard.hpp"
#include "platform/text_console.hpp"

namespace plot {
namespace {

using model::SixByteProduct;
using model::ToDouble;
using model::ToReal48;

using model::Function;

constexpr int kAxesColour = platform::kLightRed;

// The box fields both plot windows share.
void SetPlotBox(model::CalibrationRecord& frame, double centreX, double width) {
    frame.boxCentreX = SixByteProduct(centreX, 25);
    frame.boxCentreY = SixByteProduct(0.4, 17);
    frame.boxWidth = SixByteProduct(width, 17);
    frame.boxHeight = SixByteProduct(0.8, 17);
    frame.zoom = ToReal48(0.85);
}

}  // namespace

void SetRectWindow(model::CalibrationRecord& frame, double xMin, double yMin, double xMax,
                   double yMax) {
    SetPlotBox(frame, 0.54, 1.2);
    frame.windowXMin = ToReal48(xMin);
    frame.windowYMin = ToReal48(yMin);
    frame.windowXMax = ToReal48(xMax);
    frame.windowYMax = ToReal48(yMax);
    // Comes last, once box and window limits both hold their new values; a later change to either
    // needs another update.
    model::UpdateScreenTransform(frame);
}

// Equal limits on both axes in a square box give x and y the same scale, so a circle of constant
// radius stays round.
void SetPolarWindow(model::CalibrationRecord& frame, double radius) {
    SetPlotBox(frame, 0.5, 0.8);
    frame.windowXMin = ToReal48(-radius);
    frame.windowYMin = ToReal48(-radius);
    frame.windowXMax = ToReal48(radius);
    frame.windowYMax = ToReal48(radius);
    model::UpdateScreenTransform(frame);
}

// Graphics must be open before any style or drawing call, and the standard frame is restored
// before the plot window is laid over it. A coordinate mode other than R or P leaves that standard
// frame in place.
void SetUpPlot(model::CalibrationRecord& frame, graphics::TextStyle& style,
               const model::FunctionSet& set, int colour) {
    graphics::OpenGraphics();
    graphics::BeginDrawingPage(colour);
    platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormalWidth);
    graphics::InitTextStyle(style);
    style.font = platform::kSmallFont;
    style.sizeFactor = 1.0;
    style.colour = static_cast<std::int16_t>(colour);
    graphics::ApplyTextStyle(frame, style);
    graphics::ResetStandardFrame(frame);
    const double yMin = ToDouble(set.yMin), yMax = ToDouble(set.yMax);
    if (set.coordMode == 'R')
        SetRectWindow(frame, ToDouble(set.xMin), yMin, ToDouble(set.xMax), yMax);
    // The polar window must reach the larger magnitude, as a negative value is drawn at its
    // distance from the centre: limits -3 and 2 give radius 3.
    const double radius = std::max(std::fabs(yMin), std::fabs(yMax));
    if (set.coordMode == 'P') SetPolarWindow(frame, radius);
}

// Shares pixel row 28 with F's caption but starts further right, so both fit when F, G and H are
// plotted together.
void DrawHCaption(const model::FunctionSet& set) {
    platform::MoveTo(470, 28);
    const std::string_view caption = graphics::HCombinationCaption(set.hCombination);
    if (!caption.empty()) platform::OutText(caption);
}

void PlotFunction(model::CalibrationRecord frame, graphics::TextStyle style, model::Function which,
                  const model::FunctionSet& set, Progress progress) {
    const int colour = graphics::FunctionColour(which);
    const int row = which == model::Function::G ? 70 : 28;
    // Traced before SetFormulaDrawing gets the frame, so the curve uses the plot window exactly as
    // the caller set it.
    TraceCurve(frame, which, set, progress);
    graphics::SetFormulaDrawing(frame, style, static_cast<std::int16_t>(colour));
    if (which == model::Function::H) {
        DrawHCaption(set);
    } else {
        platform::MoveTo(40, row);
        // No band cleared: on a screen calibrated shorter the box, the grid,
        // the curves and the polar labels reach up to the captions' rows.
        graphics::DrawFormulaCaption(frame, style, which, set, graphics::CaptionBand::Kept);
    }
}

// Only capital letters match; anything else yields no item.
std::optional<PlotItem> PlotItemOf(char letter) {
    switch (letter) {
        case 'L': return PlotItem::F;
        case 'M': return PlotItem::G;
        case 'N': return PlotItem::FGAndH;
        case 'O': return PlotItem::FAndG;
        default: return std::nullopt;
    }
}

std::span<const Function> CurvesOf(PlotItem item) {
    // Static arrays, because the returned span only points at them and must stay valid after the
    // return.
    static constexpr Function kF[] = {Function::F}, kG[] = {Function::G};
    static constexpr Function kFGH[] = {Function::F, Function::G, Function::H};
    static constexpr Function kFG[] = {Function::F, Function::G};
    switch (item) {
        case PlotItem::F: return kF;
        case PlotItem::G: return kG;
        case PlotItem::FGAndH: return kFGH;
        case PlotItem::FAndG: return kFG;
    }
    return kF;
}

void PlotScreen(model::CalibrationRecord calibration, PlotItem item, const model::FunctionSet& set,
                Progress progress) {
    // The calibration arrives by value, so the plot window set on it below never reaches the
    // caller's record.
    const std::span<const Function> curves = CurvesOf(item);
    model::CalibrationRecord& frame = calibration;
    graphics::TextStyle style;
    SetUpPlot(frame, style, set, kAxesColour);
    DrawAxesOrGrid(frame, style, set.coordMode, kAxesColour);
    // Counts the curves finished, so that the readout covers those on the screen and not the ones
    // skipped. The first curve is drawn even if a key is already waiting.
    std::size_t drawn = 0;
    for (; drawn < curves.size(); ++drawn) {
        // A key typed ahead leaves the curves not begun undrawn.
        if (drawn > 0 && platform::KeyPressed()) break;
        PlotFunction(frame, style, curves[drawn], set, progress);
    }
    // Held in a named variable so that it lives through the wait in ReadLine.
    const OfferedReadout readout(PlotReadout(frame, set, curves.first(drawn)));
    platform::ReadLine();
    graphics::LeaveGraphics();
}

}  // namespace plot

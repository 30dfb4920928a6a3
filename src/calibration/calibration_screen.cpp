/*
 * Shows a page of text, then redraws a circle after each key until Enter or Escape ends the
 * screen. The caller's record is edited in place: it first gets the default calibration for this
 * screen, then each arrow key changes one unit size. The screen transform is worked out again from
 * the units before the next drawing. Both ways out save the result.
 */
#include "calibration/calibration_screen.hpp"

#include <string>

#include "calibration/calibration_file.hpp"
#include "graphics/frame_primitives.hpp"
#include "graphics/graphics_session.hpp"
#include "graphics/standard_frame.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/graphics_library.hpp"
#include "platform/graphics_text.hpp"
#include "platform/keyboard.hpp"
#include "platform/text_console.hpp"

namespace calibration {
namespace {

using model::ToDouble;
using model::ToReal48;

void ShowExplanation() {
    platform::TextBackground(1);
    platform::TextColor(15);
    platform::ClrScr();
    for (int line = 1; line <= 24; ++line) {
        platform::Write(std::string(8, ' '));
        platform::WriteLine(ExplanationLine(line));
    }
    platform::ReadLine();
}

// Puts the caller's drawing colour back. With maxY 349 the lines stand at 321 and 335.
void ShowInstructions(int maxY) {
    const int remembered = platform::GetColor();
    platform::SetColor(14);
    platform::MoveTo(132, maxY - 28);
    platform::OutText("Use the arrow keys to make the ellipse circular.");
    platform::MoveTo(132, maxY - 14);
    platform::OutText("Next, press the enter key to return to the menu.");
    platform::SetColor(remembered);
}

// Clears only the area above the two instruction lines.
void ClearDrawingArea(int maxX, int maxY) {
    // ClearViewPort empties just the current viewport, so it is narrowed first and widened to the
    // page afterwards. With maxY 349 it ends at 307, above the instructions.
    platform::SetViewPort(0, 0, maxX, maxY - 42, false);
    platform::ClearViewPort();
    platform::SetViewPort(0, 0, maxX, maxY, false);
    platform::MoveTo(0, 0);
}

// Adds in double and rounds back to Real48, the type the record holds.
void AddTo(model::Real48& unit, double step) { unit = ToReal48(ToDouble(unit) + step); }

}  // namespace

std::string_view ExplanationLine(int line) {
    switch (line) {
        case 2: return "                      SCREEN CALIBRATION";
        case 4: return "Various computer screens have different height to width ratios.";
        case 5: return "Therefore, in order that functions plotted in polar coordinates";
        case 6: return "not be distorted, this screen calibration feature is provided. ";
        case 7: return "The calibration is automatically saved so that as long as the  ";
        case 8: return "same monitor screen is used, the calibration need not be       ";
        case 9: return "repeated even though the computer is turned off between uses.  ";
        case 24: return "                             To continue, press the enter key.";
        default: return "";
    }
}

void CalibrateScreen(model::CalibrationRecord& calibration) {
    ShowExplanation();
    graphics::OpenGraphics();
    graphics::BeginDrawingPage(platform::kYellow);
    const int maxX = graphics::Globals().maxX;
    const int maxY = graphics::Globals().maxY;
    graphics::SetDefaultCalibration(calibration, maxX, maxY);
    model::UpdateScreenTransform(calibration);
    ShowInstructions(maxY);
    // Steps are fixed before the loop, so presses do not compound: a unit of 100 moves by 5 each
    // time, and Up followed by Down undoes itself, apart from rounding.
    const double stepX = ToDouble(ToReal48(0.05 * ToDouble(calibration.unitPixelsX)));
    const double stepY = ToDouble(ToReal48(0.05 * ToDouble(calibration.unitPixelsY)));
    for (bool finished = false; !finished;) {
        ClearDrawingArea(maxX, maxY);
        graphics::FrameArc(calibration, 0, 0, 1.2, 90, 0, 0, 360, 36, 1, platform::kThickWidth);
        const std::uint8_t key = platform::ReadKey();
        if (key == 0) {
            // An arrow key arrives as 0 and then a scan code. Both must be read in the same turn,
            // or the code would pass for an ordinary key in the next one.
            switch (platform::ReadKey()) {
                case platform::kScanUp: AddTo(calibration.unitPixelsY, -stepY); break;
                case platform::kScanDown: AddTo(calibration.unitPixelsY, stepY); break;
                case platform::kScanLeft: AddTo(calibration.unitPixelsX, -stepX); break;
                case platform::kScanRight: AddTo(calibration.unitPixelsX, stepX); break;
                default: break;
            }
        } else if (key == platform::kKeyEnter || key == platform::kKeyEscape) {
            finished = true;
        }
        model::UpdateScreenTransform(calibration);
    }
    SaveCalibration(calibration);
    platform::SetActivePage(0);
    graphics::ClearGraphicsPage();
    graphics::LeaveGraphics();
}

}  // namespace calibration

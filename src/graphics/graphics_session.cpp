/*
 * Moves the display between text and graphics through the platform layer, which holds the current
 * mode, page and colour. CheckGraphicsHardware runs DetectGraphics, which records the driver and
 * screen size in the machine's globals, and then closes graphics again. OpenGraphics detects the
 * driver afresh and leaves those globals alone. ClearGraphicsPage and BeginDrawingPage need
 * graphics open, and LeaveGraphics ends it.
 */
#include "graphics/graphics_session.hpp"

#include <iostream>
#include <string>

#include "platform/colour.hpp"
#include "platform/graphics_drawing.hpp"
#include "platform/graphics_library.hpp"
#include "platform/halt.hpp"
#include "platform/keyboard.hpp"
#include "platform/machine.hpp"
#include "platform/text_console.hpp"

namespace graphics {
namespace {

constexpr int kDrawingMode = 1;  // 640 x 350, 16 colours, two pages

bool UsesDrawingMode(int driver) {
    return driver == platform::kDriverEga || driver == platform::kDriverVga;
}

// Fatal messages also go to standard error, where a user without a display
// still sees them.
void ReportLine(const std::string& line) {
    platform::WriteLine(line);
    std::cerr << line << std::endl;
}

GraphicsGlobals& WritableGlobals() { return platform::TheMachine().graphicsGlobals; }

}  // namespace

const GraphicsGlobals& Globals() { return WritableGlobals(); }

void DetectGraphics() {
    platform::SetDirectVideo(false);
    int driver = platform::kDetect;
    int mode = 0;
    platform::InitGraph(driver, mode, "");
    const int result = platform::GraphResult();
    if (result != platform::kGraphicsOk) {
        ReportLine("Graphics error: " + platform::GraphErrorMessage(result));
        platform::HaltProgram(1);
    }
    // These sizes belong to the mode InitGraph picked. On EGA or VGA the mode changes below, so
    // 639 and 349 replace them.
    WritableGlobals().graphDriver = static_cast<std::int16_t>(driver);
    WritableGlobals().maxX = static_cast<std::int16_t>(platform::GetMaxX());
    WritableGlobals().maxY = static_cast<std::int16_t>(platform::GetMaxY());
    if (UsesDrawingMode(driver)) {
        platform::SetGraphMode(kDrawingMode);
        WritableGlobals().maxX = 639;
        WritableGlobals().maxY = 349;
    }
}

void CheckGraphicsHardware() {
    DetectGraphics();
    const int driver = WritableGlobals().graphDriver;
    platform::CloseGraph();
    // EGA64 is accepted too, although UsesDrawingMode leaves it in the mode InitGraph picked.
    if (driver == platform::kDriverEga || driver == platform::kDriverEga64 ||
        driver == platform::kDriverVga) {
        return;
    }
    platform::WriteLine("This program requires EGA or VGA monitor and card.");
    platform::WriteLine("Press any key to exit.");
    platform::ReadKey();
    // An unsuitable display ends with code 0, while graphics that fail to start end with code 1.
    platform::HaltProgram(0);
}

void OpenGraphics() {
    int driver = platform::kDetect;
    int mode = 0;
    platform::InitGraph(driver, mode, "");
    const int result = platform::GraphResult();
    if (result != platform::kGraphicsOk) {
        ReportLine("Graphics Error:");
        ReportLine(platform::GraphErrorMessage(result));
        ReportLine("Program aborted...");
        platform::HaltProgram(1);
    }
    if (UsesDrawingMode(driver)) platform::SetGraphMode(kDrawingMode);
}

void LeaveGraphics() {
    // Clearing needs graphics still open, so it comes before the return to text mode.
    platform::ClearDevice();
    platform::RestoreCrtMode();
    platform::CloseGraph();
    platform::TextMode80x25();
    platform::NormVideo();
}

void ClearGraphicsPage() {
    platform::SetBkColor(platform::kBlack);
    platform::ClearDevice();
    platform::SetColor(platform::kYellow);
}

void BeginDrawingPage(int colour) {
    // Page 1 becomes active first so that the clearing lands on it, and it is shown after that, so
    // its old picture does not appear. The colour comes last because ClearGraphicsPage sets
    // yellow.
    platform::SetActivePage(1);
    ClearGraphicsPage();
    platform::SetVisualPage(1);
    platform::SetColor(colour);
}

}  // namespace graphics

/*
 * Moves the machine between text and graphics and keeps the mode, the reported screen size and the
 * choice of pages in its shared state. InitGraph settles the display, the fonts and the driver
 * before it marks graphics as open; it and SetGraphMode then share SetModeSize and
 * EnterGraphicsMode. A failure leaves a code for GraphResult and, from InitGraph, a reason that
 * GraphErrorMessage can return. CloseGraph goes through RestoreCrtMode, which acts only while
 * graphics is open.
 */
#include "platform/graphics_library.hpp"

#include <algorithm>

#include "platform/drawing_recorder.hpp"
#include "platform/machine.hpp"
#include "platform/stroked_font.hpp"

namespace platform {
namespace {

GraphicsState& Graphics() { return TheMachine().graphics; }

// Asked only after detection. VGA gets mode 2, which SetModeSize turns into 480 rows; a driver not
// listed, Hercules among them, gets mode 0.
int DefaultMode(int driver) {
    switch (driver) {
        case kDriverCga: return 4;
        case kDriverVga: return 2;
        case kDriverEga:
        case kDriverEga64: return 1;
        default: return 0;
    }
}

// The largest pixel coordinates of a driver's mode.
void SetModeSize(GraphicsState& graphics) {
    // Set first, so that a pair with no line below, such as VGA mode 1, does not keep the size of
    // the mode before it.
    graphics.maxX = 639;
    graphics.maxY = 349;
    if (graphics.driver == kDriverVga && graphics.mode == 2) graphics.maxY = 479;
    if (graphics.driver == kDriverVga && graphics.mode == 0) graphics.maxY = 199;
    if (graphics.driver == kDriverCga) graphics.maxY = 199;
    if (graphics.driver == kDriverHercules) {
        graphics.maxX = 719;
        graphics.maxY = 347;
    }
}

void ClearPage(Image& page) { std::fill(page.begin(), page.end(), 0); }

// The library's defaults: full-screen clipping viewport, white, solid thin
// lines, solid white fill, the bitmap font left and top justified.
void ResetDrawingState(GraphicsState& graphics) {
    graphics.viewPort = ViewPort{};
    graphics.colour = 15;
    graphics.backgroundColour = 0;
    graphics.lineStyle = 0;
    graphics.lineThickness = 1;
    graphics.fillPattern = 1;
    graphics.fillColour = 15;
    graphics.currentX = 0;
    graphics.currentY = 0;
    graphics.text = TextSettings{};
}

void EnterGraphicsMode() {
    // This puts the background colour back to 0, the value the pages are then filled with.
    ResetDrawingState(TheMachine().graphics);
    DisplayAdapter& display = TheMachine().display;
    display.mode = DisplayMode::Graphics;
    for (Image& page : display.pages) ClearPage(page);
    display.activePage = 0;
    display.visualPage = 0;
}

}  // namespace

// Both failures return before open, driver and mode are stored, so an earlier graphics session
// stays as it was. The error code also overwrites the caller's driver, which must be set to
// kDetect again before another detection.
void InitGraph(int& driver, int& mode, std::string_view) {
    GraphicsState& graphics = Graphics();
    const std::string failure = TheHost().DisplayFailure();
    if (!failure.empty()) {
        graphics.failure = failure;
        graphics.result = kGraphicsNotDetected;
        driver = kGraphicsNotDetected;
        return;
    }
    // The fonts stay with the machine, so a later start skips the loading.
    if (TheMachine().fonts == nullptr) {
        FontLoad load = LoadStrokedFonts();
        if (load.fonts == nullptr) {
            graphics.failure = load.failure;
            graphics.result = kGraphicsFontNotFound;
            driver = kGraphicsFontNotFound;
            return;
        }
        TheMachine().fonts = load.fonts;
    }
    if (driver == kDetect) {
        driver = TheHost().DetectedDriver();
        mode = DefaultMode(driver);
    }
    graphics.open = true;
    graphics.driver = driver;
    graphics.mode = mode;
    graphics.result = kGraphicsOk;
    SetModeSize(graphics);
    EnterGraphicsMode();
}

int GraphResult() {
    GraphicsState& graphics = Graphics();
    // Copied before the reset: a caller that wants both to test the code and to show its message
    // must keep it.
    const int result = graphics.result;
    graphics.result = kGraphicsOk;
    return result;
}

std::string GraphErrorMessage(int code) {
    switch (code) {
        case kGraphicsOk: return "No error";
        case kGraphicsNotInitialised: return "Graphics not initialized (use InitGraph)";
        case kGraphicsNotDetected:
            return Graphics().failure.empty() ? "Graphics hardware not detected"
                                              : Graphics().failure;
        case kGraphicsInvalidMode: return "Invalid graphics mode for selected driver";
        case kGraphicsFontNotFound: return Graphics().failure;
        default: return "Graphics error (" + std::to_string(code) + ")";
    }
}

// Also wipes the pages and resets colours, viewport and text style, even when the mode is
// unchanged.
void SetGraphMode(int mode) {
    GraphicsState& graphics = Graphics();
    if (!graphics.open) {
        graphics.result = kGraphicsNotInitialised;
        return;
    }
    graphics.mode = mode;
    SetModeSize(graphics);
    EnterGraphicsMode();
}

// Leaves open set, so SetGraphMode can still go back to graphics.
void RestoreCrtMode() {
    if (!Graphics().open) return;
    DisplayAdapter& display = TheMachine().display;
    display.mode = DisplayMode::Text;
    FillText(display, kNormalAttribute);
    display.cursorRow = 0;
    display.cursorColumn = 0;
}

void CloseGraph() {
    if (!Graphics().open) return;
    RestoreCrtMode();
    // Cleared last, because RestoreCrtMode does nothing once it is false.
    Graphics().open = false;
}

int GetMaxX() { return Graphics().maxX; }
int GetMaxY() { return Graphics().maxY; }

void ClearDevice() {
    if (!Graphics().open) return;
    DisplayAdapter& display = TheMachine().display;
    // The whole active page is cleared, whatever the viewport.
    Image& page = display.pages[display.activePage];
    std::fill(page.begin(), page.end(), static_cast<std::uint8_t>(Graphics().backgroundColour));
    if (RecorderInstalled()) {
        const ClipBox screen{0, 0, kScreenWidth - 1, kScreenHeight - 1};
        TellRecorder(FilledRectangle(display.activePage, Graphics().backgroundColour, screen, 0, 0,
                                     kScreenWidth - 1, kScreenHeight - 1));
    }
    Graphics().currentX = 0;
    Graphics().currentY = 0;
}

void SetActivePage(int page) {
    // A page out of range is ignored, which keeps the index ClearDevice uses within the pages.
    if (page >= 0 && page < kPageCount) TheMachine().display.activePage = page;
}

void SetVisualPage(int page) {
    if (page >= 0 && page < kPageCount) TheMachine().display.visualPage = page;
}

}  // namespace platform

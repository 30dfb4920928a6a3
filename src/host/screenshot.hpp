#pragma once
// F12 in the window: the picture as the window shows it, saved as a PNG in a
// folder under a name that never replaces a file.
#include <ctime>
#include <string>
#include <vector>

#include "platform/display_adapter.hpp"

namespace host {

// Twice the 4:3 picture's natural size: every display column two pixels wide.
constexpr int kScreenshotWidth = 1280;
constexpr int kScreenshotHeight = 960;

// "zqgraph-YYYYMMDD-HHMMSS.png" for the first picture of a second, then
// "zqgraph-YYYYMMDD-HHMMSS-2.png", "-3" and so on.
std::string ScreenshotName(const std::tm& localTime, int take);

struct ScreenshotResult {
    std::string name;     // the file written, in the folder
    std::string problem;  // why nothing was written, or empty
    std::string reason;   // the problem's cause alone, for a short notice
};

// Writes the display's picture (cursor included) stretched to
// kScreenshotWidth x kScreenshotHeight as a palette PNG into the folder.
ScreenshotResult SaveScreenshot(const platform::DisplayAdapter& display, const std::string& folder,
                                std::time_t when);

// What the window says after F12, in its notice and in its title.
struct ScreenshotNotice {
    std::vector<std::string> lines;
    std::string title;
};

// F12's save: into the folder ZQ_PICTURES_DIR names (picturesFolder; empty
// when unset), else into the program's folder, the current one. A folder
// that takes no picture is never made; the program's folder takes it, and
// the notice says why.
ScreenshotNotice SaveWindowScreenshot(const platform::DisplayAdapter& display,
                                      const std::string& picturesFolder, std::time_t when);

}  // namespace host

#pragma once
// The graphics library: detection and initialisation, modes and pages.
#include <string>
#include <string_view>

namespace platform {

constexpr int kDetect = 0;
constexpr int kDriverCga = 1;
constexpr int kDriverEga = 3;
constexpr int kDriverEga64 = 4;
constexpr int kDriverHercules = 7;
constexpr int kDriverVga = 9;

constexpr int kGraphicsOk = 0;
constexpr int kGraphicsNotInitialised = -1;
constexpr int kGraphicsNotDetected = -2;
constexpr int kGraphicsFontNotFound = -8;
constexpr int kGraphicsInvalidMode = -10;

// Starts graphics. With driver kDetect the display is detected and driver
// and mode are set to what was found. The outcome is in GraphResult().
void InitGraph(int& driver, int& mode, std::string_view driverPath);
// The result code of the last operation; reading it resets it to 0.
int GraphResult();
std::string GraphErrorMessage(int code);

void SetGraphMode(int mode);
void RestoreCrtMode();  // back to the text mode active before graphics
void CloseGraph();
int GetMaxX();
int GetMaxY();

void ClearDevice();
void SetActivePage(int page);
void SetVisualPage(int page);

}  // namespace platform

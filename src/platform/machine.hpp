#pragma once
// The one machine the program runs on: its display, console, keyboard and
// graphics state, and the host that shows it. This is the platform's only
// mutable global state; StartMachine gives a fresh one for every run.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/display_adapter.hpp"
#include "platform/graphics_globals.hpp"
#include "platform/host.hpp"

namespace platform {

constexpr std::uint8_t kNormalAttribute = 0x07;  // light grey on black

struct ConsoleState {
    std::uint8_t textAttribute = kNormalAttribute;
    // The text window, cells from 0, both edges included.
    int windowLeft = 0;
    int windowTop = 0;
    int windowRight = kTextColumns - 1;
    int windowBottom = kTextRows - 1;
    bool directVideo = true;
};

struct KeyboardState {
    std::deque<std::uint8_t> buffer;
    // The next read returns the scan code of an extended key.
    bool secondCodePending = false;
};

struct ViewPort {
    int left = 0, top = 0, right = kScreenWidth - 1, bottom = kScreenHeight - 1;
    bool clip = true;
};

struct TextSettings {
    int font = 0;
    int direction = 0;  // horizontal
    int charSize = 1;   // 0: the user size below
    int multiplierX = 1, divisorX = 1, multiplierY = 1, divisorY = 1;
    int horizontal = 0;  // 0 left, 1 centre, 2 right
    int vertical = 2;    // 0 bottom, 1 centre, 2 top
};

struct GraphicsState {
    bool open = false;
    int driver = 0;
    int mode = 0;
    int maxX = kScreenWidth - 1;
    int maxY = kScreenHeight - 1;
    int result = 0;
    std::string failure;  // why the last initialisation failed

    ViewPort viewPort;
    int colour = 15;
    int backgroundColour = 0;
    int lineStyle = 0;
    int lineThickness = 1;
    int fillPattern = 1;
    int fillColour = 15;
    int currentX = 0, currentY = 0;  // relative to the viewport
    TextSettings text;
};

struct StrokedFonts;
struct ShapeRecording;
class FileStepWatcher;

struct Machine {
    Host* host = nullptr;
    std::uint32_t randomState = 1;
    std::shared_ptr<const StrokedFonts> fonts;  // loaded with the first graphics start
    DisplayAdapter display;
    ConsoleState console;
    KeyboardState keyboard;
    GraphicsState graphics;
    GraphicsGlobals graphicsGlobals;
    ShapeRecording* recorder = nullptr;  // told of everything drawn, when set
    bool hostReadsText = false;          // the host is told of graphics text
    GraphicsWords lastToldText;          // what the host was told last
    // Told of every step of the checked files and zqtool's outputs, when set.
    // It belongs to the disk, not to a run: a new start keeps it.
    FileStepWatcher* fileWatcher = nullptr;
};

Machine& TheMachine();
Host& TheHost();
// The machine's file watcher, without making a machine for it.
FileStepWatcher* TheFileWatcher();

// A fresh machine in 80 x 25 colour text mode, shown through this host.
void StartMachine(Host& host);

}  // namespace platform

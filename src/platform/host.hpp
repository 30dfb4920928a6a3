#pragma once
// What the machine asks of the world outside: a place to show the display
// and a source of key presses. Hosts are the SDL2 window, the headless host
// and the web page; the platform calls them only through this interface.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/display_adapter.hpp"

namespace platform {

// One key as the keyboard delivers it: a character code, or an extended key
// (delivered to the program as 0 followed by the scan code).
struct KeyPress {
    std::uint8_t code = 0;
    bool extended = false;
    friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

enum class WaitKind { KeyRead, LineInput, PauseEnd };

// What a host that can be closed from outside must not drop silently.
struct UnsavedWork {
    // The set in memory differs from its file as last loaded or saved.
    std::function<bool()> pending;
    // Saves it as main-menu item J does. A save that fails leaves the
    // display as it was and returns J's run-time error report; empty when
    // saved.
    std::function<std::string()> save;
    // Where no one can answer (the display gone, a second signal), keeps
    // the set in a function file of the program's own, never over a file
    // that exists; returns its name, empty when it could not be written.
    std::function<std::string()> keep{};
};

// How a host's keys move a trace point along a plot waiting on screen:
// along the curve by a pixel column, to the curve above or below in the
// order drawn, to the window's ends, to the previous or next point of
// interest.
enum class TraceMove {
    Left,
    Right,
    PreviousCurve,
    NextCurve,
    Start,
    End,
    PreviousPoint,
    NextPoint
};

// Where a trace point is: the lines to show as the pointer's are shown (and
// what a jump reached), and the display pixel to mark it at; y is -1 where
// the curve has no value in the window, x -1 when there is no trace.
// Interleaved 16-bit samples, left then right, for a host to play.
struct StereoSamples {
    std::vector<std::int16_t> samples;
    int rate = 44100;
};

struct TracePoint {
    std::vector<std::string> lines;
    int x = -1, y = -1;
    StereoSamples tone{};  // a short tone at the point's pitch, silent where it has no value
};

// What a plot on screen tells of the point under the pointer: for a pixel
// of the 640 x 350 display, the lines to show beside the picture (none off
// the plot). Empty when no plot waits on screen.
struct PointerReadout {
    std::function<std::vector<std::string>(int x, int y)> linesAt;
    // The curves drawn, each as its caption in plain text, for a host that
    // reads the screen aloud.
    std::vector<std::string> curves{};
    // The trace point after a move; empty where the plot offers none.
    std::function<TracePoint(TraceMove)> trace{};
    // The plot as sound: each curve drawn in turn, left to right.
    std::function<StereoSamples()> sound{};
    // The plot's window in words ("x from -9.999 to 9.999, y from ...").
    std::string window{};
    // The plot's points of interest, one sentence each, found when asked
    // (a host that reads them aloud asks once, after the plot is drawn).
    std::function<std::vector<std::string>()> pointsOfInterest{};
};

// A piece of text the drawing library wrote on a graphics page, as words:
// the box its letters stand in, in display pixels, edges included.
struct GraphicsWords {
    int page = 0;
    int colour = 0;
    int background = 0;  // the page's background colour: text in it erases
    int left = 0, top = 0, right = 0, bottom = 0;
    std::string text;
};

// Whether a host is told the graphics pages' texts (a reader of the screen
// is; a window that only shows pixels is not, and costs nothing for them).
enum class TextReading { Ignored, Wanted };

class Host {
public:
    virtual ~Host() = default;

    // Empty when a display can be used; otherwise why not.
    virtual std::string DisplayFailure() = 0;
    // The driver code that graphics detection reports (9 VGA, 3 EGA, ...).
    virtual int DetectedDriver() = 0;

    // A key test while the program draws: may show the display (at most
    // once every 33 ms) and returns keys typed meanwhile; never blocks.
    virtual std::vector<KeyPress> Poll(const DisplayAdapter& display) = 0;
    // The program waits (a key read, a line input, the end of a timed pause):
    // the display is shown as it stands.
    virtual void Waiting(const DisplayAdapter& display, WaitKind kind) = 0;
    // Blocks until at least one key is typed; the keyboard buffer is empty.
    virtual std::vector<KeyPress> AwaitKeys(const DisplayAdapter& display) = 0;
    // A timed pause begins; keys that arrive at it (the buffer is empty when
    // bufferEmpty is true).
    virtual std::vector<KeyPress> PauseBegins(const DisplayAdapter& display, bool bufferEmpty) = 0;
    // A short wait of about ms milliseconds; returns keys typed meanwhile.
    virtual std::vector<KeyPress> Sleep(int milliseconds) = 0;
    // The time-of-day clock.
    virtual std::int64_t MillisecondsSinceMidnight() = 0;
    // The program ends with this exit code; the display as it was left.
    virtual void Ended(const DisplayAdapter& display, int exitCode) = 0;
    // The function file the main menu saves to, named each time the menu
    // opens; a host that offers the file to the user keeps the name.
    virtual void CurrentFileIs(const std::string& fileName) { (void)fileName; }
    // The program's unsaved work, once it has any; empty again before the
    // program's state ends.
    virtual void WorkIs(UnsavedWork work) { (void)work; }
    // The plot on screen, while it waits; an empty readout once it is left.
    virtual void ReadoutIs(PointerReadout readout) { (void)readout; }
    // Asked once, as the machine starts.
    virtual TextReading ReadsGraphicsText() { return TextReading::Ignored; }
    // Text written on a graphics page, told as it is drawn, when wanted.
    virtual void GraphicsTextWritten(const GraphicsWords& words) { (void)words; }
};

}  // namespace platform

#include "host/web_host.hpp"

#include <emscripten.h>

#include <cstring>
#include <string>
#include <utility>

#include "host/window_picture.hpp"

namespace host {
namespace {

using platform::KeyPress;

// A key test asks the page for the time only every so many calls: a drawing
// makes one after every step, tens of thousands in a plot, and each call into
// the page costs more than many steps. A thousand steps take well under a
// millisecond, against the 33 between pictures.
constexpr int kPollsPerClockReading = 1024;

// The page's side of each step (Module.zqPage, web/program_calls.js).
// The whole picture goes with the rows that changed, from `top`, `rows` of
// them: the page puts only those on the canvas.
// clang-format off
EM_JS(void, PagePresent, (const std::uint32_t* rgba, int top, int rows, int cursorRow, int cursorColumn), {
    Module.zqPage.present(HEAPU8.subarray(rgba, rgba + 640 * 350 * 4), top, rows, cursorRow, cursorColumn);
});
// clang-format on
// The next typed key: its code, 256 + its scan code for an extended key, -1
// when none is waiting, or kHandOverAsked when another tab asks for the
// folder.
constexpr int kHandOverAsked = -2;
// clang-format off
EM_JS(int, PageTakeKey, (), { return Module.zqPage.takeKey(); });
// The program stays where it is for good: the page gives the folder to the
// tab that asked, and no key comes again.
EM_ASYNC_JS(void, PageHandOver, (), { await Module.zqPage.handOver(); });
EM_JS(void, PageKeepsFolder, (), { Module.zqPage.keepsFolder(); });
EM_ASYNC_JS(void, PageKeyArrival, (), { await Module.zqPage.keyArrival(); });
// Lets the page handle its events and paint, without a timer's delay.
EM_ASYNC_JS(void, PageBreathe, (), {
    await new Promise(resolve => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve();
        channel.port2.postMessage(0);
    });
});
// Until the page has painted what it was given (or a tenth of a second, in
// a tab the browser does not paint).
EM_ASYNC_JS(void, PageAfterPaint, (), {
    await new Promise(resolve => {
        const late = setTimeout(resolve, 100);
        requestAnimationFrame(() => setTimeout(() => {
            clearTimeout(late);
            resolve();
        }, 0));
    });
});
EM_JS(double, PageNow, (), { return performance.now(); });
EM_JS(double, PageTimeOfDay, (), {
    const now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 +
           now.getMilliseconds();
});
// What the screen says, for the page's reader: in text mode (kind 0) the
// characters, 80 x 25 in rows, and each cell's attribute as two hex digits;
// in graphics mode (kind 1) the lines of text the shown page holds, each as
// "colour,markStart,markEnd,text".
EM_JS(void, PageScreen, (int kind, const char* text, const char* attributes), {
    Module.zqPage.screen(kind === 0 ? 'text' : 'graphics', UTF8ToString(text), UTF8ToString(attributes));
});
EM_JS(void, PageState, (int waiting, int frames, int unsaved), {
    Module.zqPage.state(waiting != 0, frames, unsaved != 0);
});
EM_ASYNC_JS(void, PageEnded, (int exitCode), { await Module.zqPage.ended(exitCode); });
EM_JS(void, PageCurrentFile, (const char* fileName), {
    Module.zqPage.currentFile(UTF8ToString(fileName));
});
// clang-format on

}  // namespace

// Between keys no save is under way. Edits not yet saved keep the program
// here, so the other tab cannot start from files that lack them.
std::vector<KeyPress> WebHost::TakeKeys() {
    std::vector<KeyPress> keys;
    for (int key = PageTakeKey(); key != -1; key = PageTakeKey()) {
        if (key == kHandOverAsked) {
            if (work_.pending && work_.pending()) {
                PageKeepsFolder();
            } else {
                PageHandOver();
            }
            continue;
        }
        keys.push_back(KeyPress{static_cast<std::uint8_t>(key & 0xFF), key >= 256});
    }
    return keys;
}

WebHost::WebHost(WebOptions options)
    : options_(options),
      clock_(options.fixedStartMilliseconds.value_or(0)),
      pace_(kPollsPerClockReading),
      picture_(MakeCanvasPicture()) {}

std::string WebHost::DisplayFailure() { return {}; }

int WebHost::DetectedDriver() { return 9; }

// A picture is shown at the end of every drawing, and again at waits: only
// the rows that changed are turned into the canvas's words and put on it, a
// graphics page read where it is, and a text screen drawn only when its
// cells or its cursor changed.
void WebHost::Show(const platform::DisplayAdapter& display) {
    const bool text = display.mode == platform::DisplayMode::Text;
    ChangedRows changed;
    if (!text) {
        textShown_ = false;
        changed = TurnChangedRows(picture_, display.pages[display.visualPage]);
    } else if (!textShown_ || display.cursorRow != shownCursorRow_ ||
               display.cursorColumn != shownCursorColumn_ ||
               std::memcmp(display.cells.data(), shownCells_.data(), sizeof shownCells_) != 0) {
        changed = TurnChangedRows(picture_, WindowPicture(display));
        textShown_ = true;
        shownCells_ = display.cells;
        shownCursorRow_ = display.cursorRow;
        shownCursorColumn_ = display.cursorColumn;
    }
    PagePresent(picture_.words.data(), changed.top, changed.count, text ? display.cursorRow : -1,
                text ? display.cursorColumn : -1);
    pace_.Restart(PageNow());
}

// Only what can be read aloud: the line and box characters are blanks.
void WebHost::ShowText(const platform::DisplayAdapter& display) {
    std::string text;
    std::string attributes;
    const bool textMode = display.mode == platform::DisplayMode::Text;
    if (textMode) {
        words_.Clear();
        text.reserve((platform::kTextColumns + 1) * platform::kTextRows);
        attributes.reserve(2 * platform::kTextColumns * platform::kTextRows);
        static constexpr char kHex[] = "0123456789ABCDEF";
        for (int row = 0; row < platform::kTextRows; ++row) {
            for (int column = 0; column < platform::kTextColumns; ++column) {
                const platform::TextCell& cell = platform::CellAt(display, row, column);
                const std::uint8_t character = cell.character;
                text += character >= 32 && character < 127 ? static_cast<char>(character) : ' ';
                attributes += kHex[cell.attribute & 0x0F];
                attributes += kHex[(cell.attribute >> 4) & 0x07];
            }
            text += '\n';
        }
    } else {
        // Each line as its colour, where its marked letters start and end,
        // and its text.
        for (const platform::ShownLine& line : words_.LinesOf(display, display.visualPage)) {
            text += std::to_string(line.colour) + ',' + std::to_string(line.markStart) + ',' +
                    std::to_string(line.markEnd) + ',' + line.text + '\n';
        }
    }
    text += attributes;
    text += textMode ? 'T' : 'G';
    if (text == shownText_) return;
    shownText_ = text;
    text.resize(text.size() - 1 - attributes.size());
    PageScreen(textMode ? 0 : 1, text.c_str(), attributes.c_str());
}

bool WebHost::ShowNowAndThen() {
    if (lastDisplay_ == nullptr || !pace_.FrameDue(PageNow())) return false;
    Show(*lastDisplay_);
    return true;
}

void WebHost::Publish() {
    const bool unsaved = work_.pending && work_.pending();
    PageState(waiting_ ? 1 : 0, frames_, unsaved ? 1 : 0);
}

// With the fixed clock a key test never brings a key and the picture changes
// only at the program's waits, as on the headless host.
std::vector<KeyPress> WebHost::Poll(const platform::DisplayAdapter& display) {
    if (Fixed()) return {};
    lastDisplay_ = &display;
    if (!pace_.ClockWorthReading()) return {};
    // Only a yield lets the page take keys and paint the canvas: without
    // one no key can have come since the program last took them.
    if (!ShowNowAndThen()) return {};
    PageBreathe();
    return TakeKeys();
}

// A plot's picture is painted before the page hears of the plot, and its
// words come after what the page is told of it.
void WebHost::Waiting(const platform::DisplayAdapter& display, platform::WaitKind) {
    lastDisplay_ = &display;
    Show(display);
    const bool plotOffered = readoutOwed_;
    if (!plotOffered) ShowText(display);
    ++frames_;
    Publish();
    if (!plotOffered) return;
    readoutOwed_ = false;
    PageAfterPaint();
    OfferReadout();
    ShowText(display);
}

std::vector<KeyPress> WebHost::AwaitKeys(const platform::DisplayAdapter& display) {
    lastDisplay_ = &display;
    std::vector<KeyPress> keys = TakeKeys();
    if (!keys.empty()) return keys;
    Show(display);
    ShowText(display);
    waiting_ = true;
    Publish();
    // The page wakes us when a key arrives: waiting costs nothing meanwhile.
    while (keys.empty()) {
        PageKeyArrival();
        keys = TakeKeys();
    }
    waiting_ = false;
    Publish();
    // What the program draws next gets a whole frame before it is shown.
    pace_.Restart(PageNow());
    return keys;
}

// With the fixed clock a pause begins by taking the next keys when none are
// waiting, as a scripted session's pause does; otherwise it only shows the
// picture the pause is for.
std::vector<KeyPress> WebHost::PauseBegins(const platform::DisplayAdapter& display,
                                           bool bufferEmpty) {
    lastDisplay_ = &display;
    if (Fixed()) return bufferEmpty ? AwaitKeys(display) : std::vector<KeyPress>{};
    Show(display);
    ShowText(display);
    return TakeKeys();
}

std::vector<KeyPress> WebHost::Sleep(int milliseconds) {
    if (Fixed()) {
        if (milliseconds > 0) clock_ += milliseconds;
        return {};
    }
    emscripten_sleep(static_cast<unsigned>(milliseconds > 0 ? milliseconds : 0));
    ShowNowAndThen();
    return TakeKeys();
}

std::int64_t WebHost::MillisecondsSinceMidnight() {
    if (Fixed()) return clock_;
    return static_cast<std::int64_t>(PageTimeOfDay());
}

void WebHost::Ended(const platform::DisplayAdapter& display, int exitCode) {
    Show(display);
    ShowText(display);
    ++frames_;
    Publish();
    PageEnded(exitCode);
}

void WebHost::CurrentFileIs(const std::string& fileName) { PageCurrentFile(fileName.c_str()); }

void WebHost::WorkIs(platform::UnsavedWork work) { work_ = std::move(work); }

platform::TextReading WebHost::ReadsGraphicsText() { return platform::TextReading::Wanted; }

void WebHost::GraphicsTextWritten(const platform::GraphicsWords& words) { words_.Written(words); }

// The page asks while the pointer moves over the picture; it is told the
// curves drawn as text, one to a line.
// clang-format off
EM_JS(void, PageReadoutOffered, (int offered, const char* curves, const char* window, const char* points), {
    Module.zqPage.readoutOffered(offered != 0, UTF8ToString(curves), UTF8ToString(window), UTF8ToString(points));
});
// clang-format on

// Finding a plot's points of interest takes longer than drawing many a plot:
// the picture goes on the screen first, and the page hears of the plot after.
// Leaving a plot is told at once.
void WebHost::ReadoutIs(platform::PointerReadout readout) {
    readout_ = std::move(readout);
    readoutOwed_ = static_cast<bool>(readout_.linesAt);
    if (!readoutOwed_) OfferReadout();
}

void WebHost::OfferReadout() {
    std::string curves;
    for (const std::string& caption : readout_.curves) {
        if (!curves.empty()) curves += '\n';
        curves += caption;
    }
    std::string points;
    if (readout_.pointsOfInterest) {
        for (const std::string& point : readout_.pointsOfInterest()) {
            if (!points.empty()) points += '\n';
            points += point;
        }
    }
    PageReadoutOffered(readout_.linesAt ? 1 : 0, curves.c_str(), readout_.window.c_str(),
                       points.c_str());
}

std::string WebHost::ReadoutAt(int x, int y) const {
    if (!readout_.linesAt) return {};
    std::string text;
    for (const std::string& line : readout_.linesAt(x, y)) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

// The page plays the synthesiser's samples as they are (web/plot_sound.js).
// clang-format off
EM_JS(void, PagePlays, (const std::int16_t* samples, int count, int rate, int tone), {
    Module.zqPage.play(HEAP16.slice(samples >> 1, (samples >> 1) + count), rate, tone != 0);
});
// clang-format on

namespace {

// Which sound the page is given, which it is told with the samples.
enum class Playing { PlotSound, TraceTone };

void Play(const platform::StereoSamples& sound, Playing playing) {
    PagePlays(sound.samples.data(), static_cast<int>(sound.samples.size()), sound.rate,
              playing == Playing::TraceTone ? 1 : 0);
}

}  // namespace

bool WebHost::PlayPlotSound() {
    if (!readout_.sound) return false;
    Play(readout_.sound(), Playing::PlotSound);
    return true;
}

std::string WebHost::TraceAfter(int move) {
    if (!readout_.trace || move < 0 || move > static_cast<int>(platform::TraceMove::NextPoint))
        return {};
    const platform::TracePoint point = readout_.trace(static_cast<platform::TraceMove>(move));
    if (!point.tone.samples.empty()) Play(point.tone, Playing::TraceTone);
    std::string text = std::to_string(point.x) + " " + std::to_string(point.y);
    for (const std::string& line : point.lines) text += "\n" + line;
    return text;
}

}  // namespace host

#pragma once
// The program in a web page (the emscripten build only): the display on a
// 640 x 350 canvas, keys from the page's keydown events, and every wait
// suspended through ASYNCIFY so that the page stays alive. The page's side
// (web/program_calls.js) keeps the canvas, the key queue, the folder and
// window.zqgraph; it is told at each wait whether edits are unsaved, and may
// ask, between keys, that the program move to another tab.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/canvas_picture.hpp"
#include "host/presenting_pace.hpp"
#include "platform/display_adapter.hpp"
#include "platform/host.hpp"
#include "platform/shown_words.hpp"

namespace host {

struct WebOptions {
    // The clock fixed at this time of day (milliseconds since midnight): it
    // then moves only by the program's own waits and the page behaves as the
    // headless host does, so a session can be compared with a scripted one.
    std::optional<std::int64_t> fixedStartMilliseconds;
};

class WebHost final : public platform::Host {
public:
    explicit WebHost(WebOptions options);

    std::string DisplayFailure() override;
    int DetectedDriver() override;
    std::vector<platform::KeyPress> Poll(const platform::DisplayAdapter& display) override;
    void Waiting(const platform::DisplayAdapter& display, platform::WaitKind kind) override;
    std::vector<platform::KeyPress> AwaitKeys(const platform::DisplayAdapter& display) override;
    std::vector<platform::KeyPress> PauseBegins(const platform::DisplayAdapter& display,
                                                bool bufferEmpty) override;
    std::vector<platform::KeyPress> Sleep(int milliseconds) override;
    std::int64_t MillisecondsSinceMidnight() override;
    void Ended(const platform::DisplayAdapter& display, int exitCode) override;
    void CurrentFileIs(const std::string& fileName) override;
    void WorkIs(platform::UnsavedWork work) override;
    void ReadoutIs(platform::PointerReadout readout) override;
    platform::TextReading ReadsGraphicsText() override;
    void GraphicsTextWritten(const platform::GraphicsWords& words) override;

    // The lines the plot on screen reads at display pixel (x, y), one to a
    // line; empty when no plot waits or the pixel is off it.
    std::string ReadoutAt(int x, int y) const;
    // The trace point after a move (a platform::TraceMove): its marker's
    // display pixel "x y" on the first line (-1 for none), then its lines;
    // empty when no plot offers a trace.
    std::string TraceAfter(int move);
    // Hands the page the waiting plot's sound to play; false when no plot
    // waits.
    bool PlayPlotSound();

private:
    bool Fixed() const { return options_.fixedStartMilliseconds.has_value(); }
    // Puts the display on the canvas.
    void Show(const platform::DisplayAdapter& display);
    // Shows the last display again once a frame has passed since the last
    // picture; true when it did.
    bool ShowNowAndThen();
    // Hands the page what the screen says when it changed: the text
    // screen's characters and attributes, or the graphics page's lines.
    void ShowText(const platform::DisplayAdapter& display);
    void Publish();
    // Typed keys, and the page's requests between them.
    std::vector<platform::KeyPress> TakeKeys();
    // Tells the page what the readout offers, with its points of interest.
    void OfferReadout();

    WebOptions options_;
    std::int64_t clock_ = 0;  // the fixed clock
    int frames_ = 0;          // pictures shown at waits, numbered as snapshots
    bool waiting_ = false;
    PresentingPace pace_;    // on the page's clock
    std::string shownText_;  // what the page was last given
    platform::ShownWords words_;
    const platform::DisplayAdapter* lastDisplay_ = nullptr;
    CanvasPicture picture_;  // the picture as the canvas takes it
    // The text screen the picture shows, so an unchanged one is not drawn
    // again; textShown_ is false while the picture shows graphics.
    bool textShown_ = false;
    std::array<platform::TextCell, platform::kTextColumns * platform::kTextRows> shownCells_{};
    int shownCursorRow_ = -1;
    int shownCursorColumn_ = -1;
    platform::UnsavedWork work_;
    platform::PointerReadout readout_;
    // A plot's readout not yet told to the page: it is, once the plot's
    // picture is on the screen.
    bool readoutOwed_ = false;
};

}  // namespace host

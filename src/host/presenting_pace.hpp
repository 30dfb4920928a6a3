#pragma once
// When a host shows the program's picture while the program draws: at most
// once a frame, and not before a whole frame has passed since the last
// picture or the last wait, so presenting never holds a drawing up and a
// short drawing is shown, complete, at the wait after it. One rule for the
// window and the page.
#include <cstdint>

namespace host {

constexpr double kFrameMilliseconds = 33;

class PresentingPace {
public:
    // A drawing tests for keys after every step, tens of thousands in a
    // plot: the clock is read only at every pollsPerClockReading-th test.
    explicit PresentingPace(int pollsPerClockReading) : pollsPerReading_(pollsPerClockReading) {}

    // Counts a key test; true when this one should read the clock.
    bool ClockWorthReading();
    // Whether a picture may be shown at now (milliseconds, any steady clock).
    bool FrameDue(double now) const { return now - lastShown_ >= kFrameMilliseconds; }
    // The earliest time the next picture may be shown.
    double NextFrameAt() const { return lastShown_ + kFrameMilliseconds; }
    // A picture was shown at now, or a wait for keys ended then: what the
    // program draws next gets a whole frame before it is shown.
    void Restart(double now) { lastShown_ = now; }

private:
    int pollsPerReading_;
    int polls_ = 0;
    double lastShown_ = 0;
};

}  // namespace host

#pragma once
// The time-of-day clock and short waits.
namespace platform {

struct TimeOfDay {
    int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};

TimeOfDay GetTimeOfDay();

// Waits about this many milliseconds; keys typed meanwhile are buffered.
void Delay(int milliseconds);

// Mark the two ends of a timed pause: keys may arrive as it begins, and the
// display is shown as it ends.
void BeginTimedPause();
void EndTimedPause();

}  // namespace platform

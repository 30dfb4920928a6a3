#include "patterns/timed_pause.hpp"

#include "platform/clock.hpp"

namespace patterns {
namespace {

constexpr std::int32_t kHundredthsPerDay = 24 * 360000;

std::int32_t HundredthsSinceMidnight() {
    const platform::TimeOfDay time = platform::GetTimeOfDay();
    return time.hours * 360000 + time.minutes * 6000 + time.seconds * 100 + time.hundredths;
}

}  // namespace

void PauseMilliseconds(std::int16_t ms) {
    platform::BeginTimedPause();
    const std::int32_t t0 = HundredthsSinceMidnight();
    std::int32_t elapsed = 0;
    // One wait for the time that is left, in the clock's hundredths, not a
    // loop of short steps: a window sleeps through it. The clock is read
    // again in case the wait came back early.
    while (elapsed < ms) {
        platform::Delay((ms - elapsed + 9) / 10 * 10);
        std::int32_t t = HundredthsSinceMidnight();
        if (t < t0) t += kHundredthsPerDay;
        elapsed = (t - t0) * 10;
    }
    platform::EndTimedPause();
}

}  // namespace patterns

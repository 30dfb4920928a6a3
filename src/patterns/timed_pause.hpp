#pragma once
// The timed pause, on the time-of-day clock.
#include <cstdint>

namespace patterns {

// Returns after at least ms milliseconds of the clock, midnight included.
void PauseMilliseconds(std::int16_t ms);

}  // namespace patterns

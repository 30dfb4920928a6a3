#pragma once
// A fixed clock for reproducible sessions: the time of day the program starts
// at, written HH:MM:SS.hh (hours 00-23, minutes and seconds 00-59,
// hundredths 00-99). The headless host takes it from ZQ_CLOCK, the web page
// from its clock parameter; the clock then moves only by the program's waits.
#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

// Milliseconds since midnight, or no value when the text is not of that form.
std::optional<std::int64_t> ParseClockSetting(std::string_view text);

}  // namespace host

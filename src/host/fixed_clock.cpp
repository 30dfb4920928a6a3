/*
 * Turns a time of day in fixed columns into milliseconds, refusing text that departs from the
 * form.
 */
#include "host/fixed_clock.hpp"

namespace host {
namespace {

// Two digits at the position, no more than the limit.
std::optional<int> TwoDigits(std::string_view text, std::size_t at, int limit) {
    // Reads two characters unchecked, so the caller must have tested the length first.
    const char tens = text[at], units = text[at + 1];
    if (tens < '0' || tens > '9' || units < '0' || units > '9') return std::nullopt;
    const int value = (tens - '0') * 10 + (units - '0');
    if (value > limit) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int64_t> ParseClockSetting(std::string_view text) {
    if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.')
        return std::nullopt;
    const auto hours = TwoDigits(text, 0, 23);
    const auto minutes = TwoDigits(text, 3, 59);
    const auto seconds = TwoDigits(text, 6, 59);
    const auto hundredths = TwoDigits(text, 9, 99);
    if (!hours || !minutes || !seconds || !hundredths) return std::nullopt;
    // For 12:00:00.50 this is 43200 seconds times 1000, plus 50 times 10, giving 43200500.
    return ((std::int64_t{*hours} * 60 + *minutes) * 60 + *seconds) * 1000 + *hundredths * 10;
}

}  // namespace host

/*
 * Thins out clock readings by counting the key tests between them.
 */
#include "host/presenting_pace.hpp"

namespace host {

bool PresentingPace::ClockWorthReading() {
    if (++polls_ < pollsPerReading_) return false;
    polls_ = 0;
    return true;
}

}  // namespace host

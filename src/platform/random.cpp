/*
 * A linear congruential generator whose single 32-bit word of state lives in the machine, so equal
 * seeds replay equal sequences.
 */
#include "platform/random.hpp"

#include "platform/clock.hpp"
#include "platform/machine.hpp"

namespace platform {

void Randomize() {
    const TimeOfDay time = GetTimeOfDay();
    SetRandomSeed(static_cast<std::uint32_t>(
        ((time.hours * 60 + time.minutes) * 60 + time.seconds) * 100 + time.hundredths));
}

void SetRandomSeed(std::uint32_t seed) { TheMachine().randomState = seed; }

double Random() {
    std::uint32_t& state = TheMachine().randomState;
    // Unsigned arithmetic wraps modulo 2^32, which keeps the quotient below under 1.
    state = state * 1664525u + 1013904223u;
    return state / 4294967296.0;
}

}  // namespace platform

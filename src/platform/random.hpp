#pragma once
// The uniform pseudo-random generator, seeded from the time of day.
#include <cstdint>

namespace platform {

void Randomize();  // seed from the time of day
void SetRandomSeed(std::uint32_t seed);
double Random();  // uniform in [0, 1)

}  // namespace platform

#pragma once
// A sound as the bytes of a WAV file (RIFF, 16-bit PCM, two channels), which
// every player and browser opens.
#include <string>

#include "sound/synthesiser.hpp"

namespace sound {

std::string WaveFileBytes(const StereoSound& sound);

}  // namespace sound

#include "sound/wave_file.hpp"

#include <cstdint>

namespace sound {
namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;

// RIFF numbers are little-endian, whatever the machine.
void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

}  // namespace

std::string WaveFileBytes(const StereoSound& sound) {
    const auto data = static_cast<std::uint32_t>(sound.samples.size() * kBytesPerSample);
    const auto rate = static_cast<std::uint32_t>(sound.rate);
    std::string out;
    out.reserve(44 + data);
    out += "RIFF";
    Put(out, 36 + data, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);  // the format chunk's size
    Put(out, 1, 2);   // PCM
    Put(out, kChannels, 2);
    Put(out, rate, 4);
    Put(out, rate * kChannels * kBytesPerSample, 4);  // bytes a second
    Put(out, kChannels * kBytesPerSample, 2);         // bytes a frame
    Put(out, 8 * kBytesPerSample, 2);                 // bits a sample
    out += "data";
    Put(out, data, 4);
    for (const std::int16_t sample : sound.samples) Put(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

}  // namespace sound

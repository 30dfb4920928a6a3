#pragma once
// Reproducible arbitrary bytes, for records and files of any content.
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace testing_support {

inline std::vector<std::uint8_t> RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> bytes(count);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
    return bytes;
}

template <std::size_t N>
std::array<std::uint8_t, N> RandomArray(unsigned seed) {
    const auto bytes = RandomBytes(N, seed);
    std::array<std::uint8_t, N> image;
    std::copy(bytes.begin(), bytes.end(), image.begin());
    return image;
}

}  // namespace testing_support

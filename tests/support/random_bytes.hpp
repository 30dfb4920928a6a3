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

// A damaged function set, from its seed: every other seed gets form and
// combination codes in range, so that every form and combination is reached.
inline std::vector<std::uint8_t> RandomFunctionSetBytes(unsigned seed) {
    constexpr std::size_t kFunctionSetSize = 2085;
    auto bytes = RandomBytes(kFunctionSetSize, seed);
    if (seed % 2 == 0) {
        bytes[2030] = static_cast<std::uint8_t>(1 + seed % 5);  // fForm
        bytes[2031] = 0;
        bytes[2032] = static_cast<std::uint8_t>(1 + seed / 2 % 5);  // gForm
        bytes[2033] = 0;
        bytes[2034] = static_cast<std::uint8_t>(1 + seed % 8);  // hCombination
        bytes[2035] = 0;
    }
    return bytes;
}

}  // namespace testing_support

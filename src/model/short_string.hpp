#pragma once
// A length-prefixed string field of the records: one length byte, then N
// single-byte characters. Bytes past the length are carried as they are:
// a file's leftovers survive load and save, so nothing here clears them.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace model {

template <std::size_t N>
struct ShortString {
    static_assert(N >= 1 && N <= 255, "the length must fit its byte");
    std::uint8_t length = 0;
    std::array<char, N> chars{};
    friend bool operator==(const ShortString&, const ShortString&) = default;
};

// The current text; a length byte above N (a damaged file) reads as N.
template <std::size_t N>
std::string TextOf(const ShortString<N>& field) {
    const std::size_t length = std::min<std::size_t>(field.length, N);
    return std::string(field.chars.data(), length);
}

// Sets the length and the first characters (text past N is cut off); the
// bytes past the new length keep what they held.
template <std::size_t N>
void AssignText(ShortString<N>& field, std::string_view text) {
    const std::size_t length = std::min(text.size(), N);
    std::copy_n(text.data(), length, field.chars.data());
    field.length = static_cast<std::uint8_t>(length);
}

}  // namespace model

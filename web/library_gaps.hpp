#pragma once
// Included first in every source of the web build: the C++20 pieces that
// emscripten's older C++ library (libc++ 14) lacks, made from the compiler's
// own builtins exactly as later versions of the library make them.
#include <bit>
#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
    requires(sizeof(To) == sizeof(From))
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#pragma once
// Included first in every source of the web build: the C++20 pieces that
// emscripten's older C++ library (libc++ 14) lacks, made from the compiler's
// builtins exactly as later versions of the library make them. Each is
// defined only where the library does not say it has it.
#include <bit>
#include <type_traits>
#include <version>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

}  // namespace std

#pragma once
// Included first in every source of the web build: the C++20 pieces that
// emscripten's older C++ library (libc++ 14) lacks, made from the compiler's
// builtins exactly as later versions of the library make them, and the one
// call its C library lacks. Each is defined only where the library does not
// say it has it.
#include <errno.h>
#include <stdio.h>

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

// Linux's renameat2: a rename with no flags is renameat, which the page's
// folder keeps (web/kept_folder_calls.js); no flag is needed there.
inline int renameat2(int folder, const char* name, int toFolder, const char* toName,
                     unsigned flags) {
    if (flags != 0) {
        errno = EINVAL;
        return -1;
    }
    return renameat(folder, name, toFolder, toName);
}

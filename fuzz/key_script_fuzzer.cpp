// Any text as a key script.
#include <cstdint>
#include <string_view>

#include "host/key_script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const host::KeyScript script = host::ParseKeyScript(
        std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& group : script.groups) {
        if (group.empty()) __builtin_trap();  // an arrival always brings a key
    }
    return 0;
}

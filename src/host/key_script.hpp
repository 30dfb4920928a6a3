#pragma once
// Key scripts of scripted sessions: a character stands for itself, named
// keys are written <Enter>, <Up>, <F1> ..., "<<" is a literal "<", and keys
// in braces arrive together, as if typed ahead.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.hpp"

namespace host {

// One arrival of keys: a single key, or a braced group.
using KeyGroup = std::vector<platform::KeyPress>;

struct KeyScript {
    std::vector<KeyGroup> groups;
    std::string error;  // empty when the script was read in full
};

KeyScript ParseKeyScript(std::string_view script);

// Far longer than any real script; reading stops there, so that a path
// such as /dev/zero is refused instead of filling the memory.
constexpr std::size_t kMaxKeyScriptBytes = std::size_t{1} << 20;

struct KeyScriptText {
    std::string text;
    std::string error;  // empty when the file was read whole
};

// The script file's text, read in binary, at most kMaxKeyScriptBytes.
KeyScriptText ReadKeyScriptFile(const std::string& path);

}  // namespace host

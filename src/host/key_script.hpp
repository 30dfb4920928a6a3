#pragma once
// Key scripts of scripted sessions: a character stands for itself, named
// keys are written <Enter>, <Up>, <F1> ..., "<<" is a literal "<", and keys
// in braces arrive together, as if typed ahead.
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

}  // namespace host

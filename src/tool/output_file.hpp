#pragma once
// A file zqtool writes for the user, replaced in one step: whoever looks at
// it sees the old file or the new one whole, and a write that fails or is
// killed leaves the old one as it was and nothing beside it.
#include <string>

#include "platform/outcome.hpp"

namespace tool {

// Where the new bytes wait until they are whole: in a file without a name
// (nothing to leave behind when the process is killed) where the file
// system has such files, else under a hidden name beside the output.
enum class Temporary { Unnamed, Named };

// Whether the output can be replaced, asked before anything is made for it:
// not when it is a folder, a FIFO or a device, or write-protected.
platform::Outcome<> CheckReplaceable(const std::string& output);

// Writes bytes to the output, keeping the old file's permissions; a link is
// written through, so the link stays and its file gets the bytes.
platform::Outcome<> ReplaceOutputFile(const std::string& output, const std::string& bytes,
                                      Temporary first = Temporary::Unnamed);

}  // namespace tool

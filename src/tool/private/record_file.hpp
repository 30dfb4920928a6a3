#pragma once
// The record at the start of a file, read as zqtool reads its inputs: a FIFO
// or a device is refused without waiting on it, and a file shorter than the
// record gives nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/outcome.hpp"

namespace tool {

// The first size bytes of the file, or why it cannot give them, in one line
// that names the file. The kinds go into that line: "is a folder, not a
// <fileKind>", "N bytes, shorter than <recordKind>".
platform::Outcome<std::vector<std::uint8_t>> ReadRecordFile(const std::string& name,
                                                            std::size_t size,
                                                            const std::string& fileKind,
                                                            const std::string& recordKind);

}  // namespace tool

#pragma once
// The record at the start of a file, read as zqtool reads its inputs: a FIFO
// or a device is refused without waiting on it, and a file shorter than the
// record gives nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tool {

// The first size bytes of the file; nothing, with one line on standard error
// naming the file, when it cannot give them. The kinds go into that line:
// "is a folder, not a <fileKind>", "N bytes, shorter than <recordKind>".
std::optional<std::vector<std::uint8_t>> ReadRecordFile(const std::string& name, std::size_t size,
                                                        const std::string& fileKind,
                                                        const std::string& recordKind);

}  // namespace tool

#pragma once
// The list of function files in the current directory: entry 0 a single
// space, entries 1..n the base names padded to 10 characters in ascending
// order, the rest the end marker.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace storage {

constexpr int kFileListCapacity = 96;
constexpr std::string_view kEndMarker = "Zzzzzzzz";
constexpr std::size_t kEntryWidth = 10;
constexpr std::size_t kMaxEntryLength = 20;
// The start-up file and the one offering the standard set, which the list
// always shows.
constexpr std::string_view kDefaultBaseName = "DEFAULT";
constexpr std::string_view kStandardBaseName = "STANDARD";
constexpr std::string_view kDefaultFileName = "DEFAULT.ZQN";
constexpr std::string_view kStandardFileName = "STANDARD.ZQN";

using FileList = std::array<std::string, kFileListCapacity + 1>;

void ClearFileList(FileList& fileList);
// Fills entries from 1 with the listable names of the directory. When there
// are more than the list holds, DEFAULT, STANDARD and keptName are among
// those kept.
void ScanFunctionFiles(FileList& fileList, std::string_view keptName = kDefaultBaseName);
void SortFileList(FileList& fileList);
std::int16_t FindFileIndex(const FileList& fileList, std::string_view name);
std::string FileNameOf(std::string_view entry);
void RebuildFileList(std::string_view name, FileList& fileList, std::int16_t& index);

// A directory name that the list can hold and open again by its listed
// name: 1 to 8 printable characters without spaces, dots or slashes, then
// ".ZQN".
bool IsListableFileName(std::string_view name);

}  // namespace storage

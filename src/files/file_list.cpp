/*
 * Builds the in-memory list of function files in the working folder and translates between its
 * entries and file names. A rebuild runs clear, scan, sort and find in that order: the scan fills
 * entries from 1 without clearing old ones, and the index found is valid only until the next sort.
 * Entries are blank-padded names without extension.
 */
#include "files/file_list.hpp"

#include <algorithm>
#include <utility>

#include "platform/directory_search.hpp"

namespace files {
namespace {

constexpr std::string_view kExtension = ".ZQN";

// Lookup compares whole strings, so stored and wanted names must both pass through here.
std::string PaddedEntry(std::string_view name) {
    std::string entry(name.substr(0, kMaxEntryLength));
    if (entry.size() < kEntryWidth) entry.resize(kEntryWidth, ' ');
    return entry;
}

}  // namespace

bool IsListableFileName(std::string_view name) {
    if (name.size() <= kExtension.size() || !name.ends_with(kExtension)) return false;
    // The length test above leaves at least one character here, and no dot can remain in it, so
    // the scan's find('.') stops at the extension.
    const std::string_view base = name.substr(0, name.size() - kExtension.size());
    if (base.size() > 8) return false;
    return std::all_of(base.begin(), base.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code > 32 && code < 127 && c != '.';
    });
}

void ClearFileList(FileList& fileList) {
    fileList[0].assign(1, ' ');
    for (int i = 1; i <= kFileListCapacity; ++i) fileList[i].assign(kEndMarker);
}

void ScanFunctionFiles(FileList& fileList) {
    int next = 1;
    for (const std::string& name : platform::SearchDirectory("*.ZQN")) {
        if (next > kFileListCapacity) break;  // the list holds no more
        if (!IsListableFileName(name)) continue;
        fileList[next++] = PaddedEntry(name.substr(0, name.find('.')));
    }
}

// Unused entries are sorted too, so the end marker has to compare greater than every padded name.
void SortFileList(FileList& fileList) {
    for (int pass = 1; pass < kFileListCapacity; ++pass) {
        bool swapped = false;
        for (int j = 1; j <= kFileListCapacity - pass; ++j) {
            if (fileList[j] > fileList[j + 1]) {
                std::swap(fileList[j], fileList[j + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}

// Returns 0, which is no entry, when the name is absent.
std::int16_t FindFileIndex(const FileList& fileList, std::string_view name) {
    const std::string wanted = PaddedEntry(name);
    std::int16_t found = 0;
    for (int i = 1; i <= kFileListCapacity; ++i) {
        if (fileList[i] == wanted) found = static_cast<std::int16_t>(i);
    }
    return found;
}

// "AB" padded with blanks becomes "AB.ZQN".
std::string FileNameOf(std::string_view entry) {
    std::string name;
    for (const char c : entry) {
        if (c != ' ') name.push_back(c);
    }
    name += kExtension;
    if (name.size() > kMaxEntryLength) name.resize(kMaxEntryLength);
    return name;
}

void RebuildFileList(std::string_view name, FileList& fileList, std::int16_t& index) {
    ClearFileList(fileList);
    ScanFunctionFiles(fileList);
    SortFileList(fileList);
    index = FindFileIndex(fileList, name);
}

}  // namespace files

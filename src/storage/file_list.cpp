/*
 * Keeps a fixed table of the function files in the directory. A rebuild blanks the table, fills it
 * from a directory search, sorts it and looks up the current name, in that order, since each step
 * relies on the one before. Names are compared in one padded form, and index 0 means that no file
 * was found.
 */
#include "storage/file_list.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/directory_search.hpp"

namespace storage {
namespace {

constexpr std::string_view kExtension = ".ZQN";

// Cuts to 20 characters and pads to 10, so "SINE" gets six trailing spaces. Listed entries and
// looked-up names must both pass through here, or equal names would not match.
std::string PaddedEntry(std::string_view name) {
    std::string entry(name.substr(0, kMaxEntryLength));
    if (entry.size() < kEntryWidth) entry.resize(kEntryWidth, ' ');
    return entry;
}

}  // namespace

bool IsListableFileName(std::string_view name) {
    // The size test refuses a bare ".ZQN", whose base name would be empty. The match is
    // case-sensitive, so "A.zqn" is refused too.
    if (name.size() <= kExtension.size() || !name.ends_with(kExtension)) return false;
    const std::string_view base = name.substr(0, name.size() - kExtension.size());
    if (base.size() > 8) return false;
    return std::all_of(base.begin(), base.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        // A name given by another folder (the web page's Open) may hold a
        // slash, which would name a file in a subfolder.
        return code > 32 && code < 127 && c != '.' && c != '/';
    });
}

void ClearFileList(FileList& fileList) {
    fileList[0].assign(1, ' ');
    for (int i = 1; i <= kFileListCapacity; ++i) fileList[i].assign(kEndMarker);
}

void ScanFunctionFiles(FileList& fileList, std::string_view keptName) {
    std::vector<std::string> entries;
    for (const std::string& name : platform::SearchDirectory("*.ZQN")) {
        if (!IsListableFileName(name)) continue;
        entries.push_back(PaddedEntry(name.substr(0, name.find('.'))));
    }
    // More names than the list holds: the last in order are left out, but
    // never the name about to become current, so that the current file is
    // always one the list shows, nor the two files the program itself writes.
    if (entries.size() > static_cast<std::size_t>(kFileListCapacity)) {
        std::sort(entries.begin(), entries.end());
        const std::string kept[] = {PaddedEntry(kDefaultBaseName), PaddedEntry(kStandardBaseName),
                                    PaddedEntry(keptName)};
        auto isKept = [&](const std::string& entry) {
            return std::find(std::begin(kept), std::end(kept), entry) != std::end(kept);
        };
        // Kept names found in the directory take their places first. With 100 files, three of them
        // kept, room is 93, so four of the other 97 are left out.
        auto room = kFileListCapacity - std::count_if(entries.begin(), entries.end(), isKept);
        std::vector<std::string> chosen;
        for (std::string& entry : entries) {
            if (isKept(entry)) {
                chosen.push_back(std::move(entry));
            } else if (room > 0) {
                --room;
                chosen.push_back(std::move(entry));
            }
        }
        entries = std::move(chosen);
    }
    int next = 1;
    // Overwrites only as many entries as there are names, so the end markers behind them must
    // already be in place.
    for (std::string& entry : entries) fileList[next++] = std::move(entry);
}

// Bubble sort of entries 1 to 96 that leaves entry 0 alone. A pass moves the largest remaining
// entry to the end, so the next can stop one earlier.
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

// Gives 0 when nothing matches, an index SaveCurrentFile refuses.
std::int16_t FindFileIndex(const FileList& fileList, std::string_view name) {
    const std::string wanted = PaddedEntry(name);
    std::int16_t found = 0;
    for (int i = 1; i <= kFileListCapacity; ++i) {
        if (fileList[i] == wanted) found = static_cast<std::int16_t>(i);
    }
    return found;
}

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
    ScanFunctionFiles(fileList, name);
    SortFileList(fileList);
    index = FindFileIndex(fileList, name);
}

}  // namespace storage

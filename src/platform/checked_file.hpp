#pragma once
// Files whose every step is checked: a failure ends the program with the
// run-time error report "Runtime error N at PLACE." (on the console and on
// standard error) and N as exit code: 2 missing file, 3 bad path, 5 access
// denied (also a folder, FIFO or device where a file should be), 100 short
// read, 101 disk full (also a file-size limit), otherwise the system's number.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/outcome.hpp"

namespace platform {

constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kDiskReadError = 100;
constexpr int kDiskWriteError = 101;
constexpr int kFileNotOpen = 103;

// Writes the report and ends the program.
[[noreturn]] void RunError(int code, std::string_view place);

struct FileVariable {
    std::string name;
    bool bound = false;
    int descriptor = -1;
    // Text files read through a buffer.
    std::string buffer;
    std::size_t bufferAt = 0;
    bool endOfData = false;
};

// Opens a regular file, or a link to one, with open(2) flags, and never
// waits doing so: anything else is refused with errno EISDIR (a folder) or
// ENXIO (a FIFO, a device, a socket). The descriptor, or why not.
Outcome<int> OpenRegularFile(const std::string& name, int flags);

// Bind a name of the current directory to the variable.
void BindFile(FileVariable& file, std::string_view name);
void OpenForReading(FileVariable& file);
// Reads exactly record.size() bytes; fewer is a short read.
void ReadRecord(FileVariable& file, std::span<std::uint8_t> record);
void CloseFile(FileVariable& file);
// Erases the bound (closed) file; a write-protected file is refused (5).
void EraseFile(FileVariable& file);

// A file of one fixed-size record: the first record read (bind, open, read,
// close), or the record written as the file's only content. The write goes
// to a new file in the same folder, flushed to the disk and then renamed
// over the name, so a failed write leaves the old file whole; a folder or a
// write-protected file of that name is refused (code 5), as an open for
// writing refuses it.
void ReadFirstRecord(std::string_view name, std::span<std::uint8_t> record);
void WriteOnlyRecord(std::string_view name, std::span<const std::uint8_t> record);

// WriteOnlyRecord in its two halves. Begun, the record is whole on the disk
// in a hidden temporary file beside the name; finished, it has replaced the
// name. From the temporary's creation to the rename the save holds an
// advisory lock on it: that is how another instance's start-up clean-up, in
// another PID namespace or on another machine sharing the folder, tells a
// save under way from one killed half-way.
struct Replacement {
    std::string name;
    std::string temporaryName;
    int descriptor = -1;
};
Replacement BeginReplacement(std::string_view name, std::span<const std::uint8_t> record);
void FinishReplacement(Replacement& replacement);

// Every name in the current folder but "." and "..", unsorted. A folder
// that cannot be listed or read to its end ends the program as a failed
// "search PATTERN" (5 when access is denied), before anything in it is
// touched.
std::vector<std::string> ReadCurrentFolder(std::string_view pattern);

// Removes from the current folder what saves killed half-way left: the
// temporaries of files the program saves (isSavedName tells which names
// those are) whose lock no save holds. Every other name stays. The whole
// folder is read, so one that cannot be listed ends the program as a
// failed "search *.*".
void RemoveStaleReplacements(bool (*isSavedName)(std::string_view name));

// Text files: lines end in CR LF, LF or CR; Ctrl-Z ends the text.
void OpenTextForReading(FileVariable& file);
// The next line, of which only the first maxLength characters are kept.
std::string ReadTextLine(FileVariable& file, std::size_t maxLength);
bool AtEndOfText(FileVariable& file);

}  // namespace platform

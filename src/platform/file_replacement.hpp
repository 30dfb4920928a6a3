#pragma once
// The steps every replacing of a file takes, whatever its temporary: the new
// bytes written whole and flushed to the disk, then put in the old file's
// place by one rename, which is itself flushed. The program's saves (a named,
// locked temporary) and zqtool's outputs (an unnamed one) both go this way.
#include <cstddef>
#include <string>

namespace platform {

// Writes all the bytes and flushes them to the disk: 0, or the error number
// (ENOSPC for a write that takes nothing).
int WriteWholeAndFlush(int descriptor, const void* bytes, std::size_t size);

// Renames the temporary over the name and flushes their folder: 0, or the
// error number of the rename. A failed flush of the folder is not reported:
// the bytes are safe under one name or the other.
int RenameIntoPlace(const std::string& temporary, const std::string& name);

// Flushes the folder of the path, so that a new name in it lasts through a
// power cut; a failure is not reported.
void FlushFolderOf(const std::string& path);

// The folder a path names a file in ("." for a bare name).
std::string FolderOf(const std::string& path);

}  // namespace platform

#pragma once
// The steps every replacing of a file takes, whatever its temporary: the new
// bytes written whole and flushed to the disk, then put in the old file's
// place by one rename, which is itself flushed. The program's saves (a named,
// locked temporary) and zqtool's outputs (an unnamed one) both go this way.
#include <cstddef>
#include <string>

#include "platform/outcome.hpp"

namespace platform {

// Writes all the bytes and flushes them to the disk; a write that takes
// nothing fails as a full disk (ENOSPC).
Outcome<> WriteWholeAndFlush(int descriptor, const void* bytes, std::size_t size);

// Renames the temporary over the name and flushes their folder; the failure
// is the rename's. A failed flush of the folder is not reported: the bytes
// are safe under one name or the other.
Outcome<> RenameIntoPlace(const std::string& temporary, const std::string& name);

// Flushes the folder of the path, so that a new name in it lasts through a
// power cut; a failure is not reported.
void FlushFolderOf(const std::string& path);

// The folder a path names a file in ("." for a bare name).
std::string FolderOf(const std::string& path);

}  // namespace platform

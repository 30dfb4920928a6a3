#pragma once
// A folder on a FAT file system, as on a memory stick: an image made with
// mkfs.vfat and mounted through fusefat (no unnamed files, no links, no
// modes, names refused as not permitted past 255 bytes). Where it cannot be
// mounted (no fusefat, no /dev/fuse, not permitted) it says why.
#include <filesystem>
#include <string>

#include "support/temporary_folder.hpp"

namespace testing_support {

class FatFolder {
public:
    FatFolder();
    ~FatFolder();
    FatFolder(const FatFolder&) = delete;
    FatFolder& operator=(const FatFolder&) = delete;

    // Empty when mounted, else why not.
    const std::string& WhyNot() const { return whyNot_; }
    std::filesystem::path Path() const { return mountPoint_; }

private:
    TemporaryFolder place_;
    std::filesystem::path mountPoint_;
    std::string whyNot_;
};

}  // namespace testing_support

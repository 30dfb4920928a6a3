/*
 * Makes an 8 MB FAT image under place_, mounts it through fusefat and unmounts it in the
 * destructor. A step that fails leaves its reason in whyNot_ and no later one is tried, so an
 * empty whyNot_ means mounted, and the destructor goes by that.
 */
#include "support/fat_folder.hpp"

#include "support/shell_command.hpp"

namespace testing_support {

FatFolder::FatFolder() : mountPoint_(place_ / "stick") {
    std::filesystem::create_directories(mountPoint_);
    for (const char* program : {"fusefat", "fusermount"}) {
        if (!HaveProgram(program)) {
            whyNot_ = std::string(program) + " is missing (Debian packages fusefat, fuse)";
            return;
        }
    }
    const std::string image = ShellQuoted((place_ / "stick.img").string());
    // The sbin folders are often outside a user's PATH; exit code 99 tells a missing mkfs.vfat
    // from one that failed.
    const CommandResult made = RunShellCommand(
        "PATH=$PATH:/usr/sbin:/sbin; command -v mkfs.vfat >/dev/null || exit 99; truncate -s 8M " +
        image + " && mkfs.vfat " + image + " >/dev/null");
    if (made.exitCode != 0) {
        whyNot_ = made.exitCode == 99 ? "mkfs.vfat is missing (Debian package dosfstools)"
                                      : "no FAT image: " + made.err;
        return;
    }
    const CommandResult mounted = RunShellCommand(
        "fusefat -o rw+ " + image + " " + ShellQuoted(mountPoint_.string()) + " >/dev/null");
    if (mounted.exitCode != 0) whyNot_ = "fusefat cannot mount here: " + mounted.err;
}

FatFolder::~FatFolder() {
    if (whyNot_.empty()) RunShellCommand("fusermount -u " + ShellQuoted(mountPoint_.string()));
}

}  // namespace testing_support

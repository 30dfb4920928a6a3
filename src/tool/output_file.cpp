#include "tool/output_file.hpp"

#include <fcntl.h>
#include <sched.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <optional>

#include "platform/file_replacement.hpp"
#include "platform/file_steps.hpp"
#include "platform/machine.hpp"

namespace tool {
namespace {

using platform::Done;
using platform::FailedBecause;
using platform::FailedWith;
using platform::FolderOf;
using platform::Outcome;
using platform::TheFileWatcher;

// The kernel gives up on a path after as many links.
constexpr int kMostLinks = 40;
constexpr int kMostAttempts = 100;

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file to replace: the output with its links followed, so that a link
// the user made stays and points at the new picture.
struct Target {
    std::string path;
    std::optional<struct stat> old;  // the file there now
};

// What writing over the file in place would refuse, since a rename would
// replace any of it without a question.
Outcome<Target> Replaceable(Target target) {
    if (target.old && S_ISDIR(target.old->st_mode)) return FailedBecause("it is a folder");
    if (target.old && !S_ISREG(target.old->st_mode)) {
        return FailedBecause("it is not a regular file");
    }
    if (target.old && ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) {
        if (errno == EACCES) return FailedBecause("it is write-protected");
        return FailedWith(errno);
    }
    // The new file goes into the folder: one that takes none is refused
    // before anything is drawn for it.
    if (::faccessat(AT_FDCWD, FolderOf(target.path).c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        return FailedWith(errno);
    }
    return target;
}

Outcome<Target> Examine(const std::string& output) {
    Target target{output, std::nullopt};
    for (int hop = 0;; ++hop) {
        struct stat info {};
        if (::lstat(target.path.c_str(), &info) != 0) {
            // A link to nothing yet is written through too, as the shell does.
            if (errno != ENOENT) return FailedWith(errno);
            break;
        }
        if (!S_ISLNK(info.st_mode)) {
            target.old = info;
            break;
        }
        if (hop == kMostLinks) return FailedWith(ELOOP);
        std::string link(PATH_MAX, '\0');
        const ssize_t size = ::readlink(target.path.c_str(), link.data(), link.size());
        if (size < 0 || static_cast<std::size_t>(size) == link.size()) {
            return FailedWith(size < 0 ? errno : ENAMETOOLONG);
        }
        link.resize(static_cast<std::size_t>(size));
        target.path = link.front() == '/' ? link : FolderOf(target.path) + "/" + link;
    }
    return Replaceable(std::move(target));
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Six letters or digits, different in every attempt, written at `out`.
// Allocates nothing, so the finisher below may choose them too.
void ChooseLetters(char* out, int attempt) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[6] = {};
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // Without the kernel's randomness the retries on a taken name still
        // find a free one.
        const unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u +
                              static_cast<unsigned>(attempt) * 40503u;
        for (std::size_t i = 0; i < sizeof bytes; ++i)
            bytes[i] = static_cast<unsigned char>(seed >> (i * 5));
    }
    for (std::size_t i = 0; i < sizeof bytes; ++i)
        out[i] = kLetters[bytes[i] % (sizeof kLetters - 1)];
}

constexpr std::size_t kLetterCount = 6;

enum class HiddenName { Long, Short };

// A hidden name beside the target that says whose it is, its last six
// letters still to be chosen; the short one serves where the folder takes
// no name that long, so that any name the folder takes for the output works.
std::string HiddenNameFrame(const std::string& path, HiddenName length) {
    const std::string prefix = length == HiddenName::Short ? ".zqtool-"
                                                           : "." + BaseName(path) + ".";
    return FolderOf(path) + "/" + prefix + std::string(kLetterCount, '-');
}

// The hidden name the folder's limit on names allows. Some file systems
// refuse a longer name as not permitted rather than too long, so the limit
// is asked for, not learnt from the error.
HiddenName HiddenNameFor(const std::string& path) {
    constexpr long kUsualLimit = 255;
    const long limit = ::pathconf(FolderOf(path).c_str(), _PC_NAME_MAX);
    const std::size_t longest = static_cast<std::size_t>(limit > 0 ? limit : kUsualLimit);
    return BaseName(path).size() + 2 + kLetterCount > longest ? HiddenName::Short
                                                              : HiddenName::Long;
}

void ChooseLettersOf(std::string& name, int attempt) {
    ChooseLetters(name.data() + name.size() - kLetterCount, attempt);
}

// The whole new file on the disk, with the old one's owner and permissions.
Outcome<> Fill(int descriptor, const Target& target, const std::string& bytes) {
    if (target.old) {
        const struct stat& old = *target.old;
        // Only a privileged user can give a file away; for others the owner
        // is theirs already, and a group they are not in is kept off.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            (void)::fchown(descriptor, old.st_uid, old.st_gid);
        }
    }
    // Some file systems (a memory stick's) keep no permissions: that costs
    // nothing but them.
    (void)platform::ChangeMode(TheFileWatcher(), descriptor,
                               target.old ? target.old->st_mode & 07777 : NewFileMode());
    return platform::WriteWholeAndFlush(descriptor, bytes.data(), bytes.size());
}

// The unnamed file can be linked nowhere: the named way is tried.
constexpr int kCannotLink = 255;

// Everything the finisher needs, made before it starts: it runs on this
// process's memory while this process waits, so it allocates nothing.
struct Finishing {
    platform::FileStepWatcher* watcher = nullptr;
    int descriptor = -1;
    const char* target = nullptr;
    std::string name, shortName;  // hidden names, their letters chosen at each attempt
    bool shortFirst = false;
    std::string open;  // the unnamed file in /proc, for unprivileged links
};

// The finisher's steps run on borrowed memory and hand back its exit status,
// so they allocate nothing and say how they failed by an error number.

// Gives the unnamed file a name; 0, else the error number.
int Link(const Finishing& f, const char* name) {
    if (platform::LinkAt(f.watcher, f.descriptor, "", AT_FDCWD, name, AT_EMPTY_PATH) == 0) return 0;
    // Unprivileged users link an open file through its name in /proc.
    if (errno != ENOENT && errno != EPERM) return errno;
    return platform::LinkAt(f.watcher, AT_FDCWD, f.open.c_str(), AT_FDCWD, name,
                            AT_SYMLINK_FOLLOW) == 0
               ? 0
               : errno;
}

// Links the unnamed file beside the target and renames it over it; 0, the
// error number, or kCannotLink.
int LinkBesideAndRename(Finishing& f) {
    std::string* name = f.shortFirst ? &f.shortName : &f.name;
    for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
        ChooseLettersOf(*name, attempt);
        const int error = Link(f, name->c_str());
        if (error == EEXIST) continue;
        if (error == ENAMETOOLONG && name != &f.shortName) {
            name = &f.shortName;
            continue;
        }
        if (error != 0) return kCannotLink;
        if (platform::RenameAt(f.watcher, AT_FDCWD, name->c_str(), AT_FDCWD, f.target, 0) == 0)
            return 0;
        const int renameError = errno;
        platform::UnlinkAt(f.watcher, AT_FDCWD, name->c_str());
        return renameError;
    }
    return EEXIST;
}

// The finisher: a session of its own, so that the terminal's signals to
// zqtool's process group do not reach it.
int Finish(void* finishing) {
    ::setsid();
    return LinkBesideAndRename(*static_cast<Finishing*>(finishing));
}

// How far the unnamed way went: the output replaced, or no further than
// finding that this file system gives no unnamed file or cannot link one,
// which leaves the named way.
enum class UnnamedWay { Replaced, NotHere };

// The whole unnamed file put in the target's place: linked there when
// nothing is in the way, else linked beside it and renamed over it. A kill
// between those two steps would leave the hidden name, so a process of its
// own takes them: killing zqtool, or the terminal's whole process group,
// cannot stop them half-way. It borrows this process's memory while this
// one waits (as posix_spawn does), which costs a tenth of a copy of it.
Outcome<UnnamedWay> PlaceUnnamed(int descriptor, const Target& target) {
    Finishing finishing{TheFileWatcher(),
                        descriptor,
                        target.path.c_str(),
                        HiddenNameFrame(target.path, HiddenName::Long),
                        HiddenNameFrame(target.path, HiddenName::Short),
                        HiddenNameFor(target.path) == HiddenName::Short,
                        "/proc/self/fd/" + std::to_string(descriptor)};
    if (!target.old) {
        const int error = Link(finishing, finishing.target);
        if (error == 0) return UnnamedWay::Replaced;
        if (error != EEXIST) return UnnamedWay::NotHere;
    }
    int result = kCannotLink;
    // The finisher's own stack, left untouched until it runs.
    constexpr std::size_t kStackSize = 64 * 1024;
    const std::unique_ptr<char[]> stack(new char[kStackSize]);
    // A watcher keeps a record as it goes, which the finisher may not:
    // watched, the steps are taken here.
    const pid_t finisher = finishing.watcher != nullptr
                               ? -1
                               : ::clone(Finish, stack.get() + kStackSize,
                                         CLONE_VM | CLONE_VFORK | SIGCHLD, &finishing);
    if (finisher < 0) {
        result = LinkBesideAndRename(finishing);
    } else {
        int status = 0;
        pid_t waited = 0;
        do {
            waited = ::waitpid(finisher, &status, 0);
        } while (waited < 0 && errno == EINTR);
        if (waited == finisher) {
            result = WIFEXITED(status) ? WEXITSTATUS(status) : EINTR;
        } else {
            // Its end not to be had (children reaped unseen): the target
            // tells whether it took the new file.
            struct stat made {
            }, now{};
            result = ::fstat(descriptor, &made) == 0 && ::stat(target.path.c_str(), &now) == 0 &&
                             made.st_dev == now.st_dev && made.st_ino == now.st_ino
                         ? 0
                         : EIO;
        }
    }
    if (result == kCannotLink) return UnnamedWay::NotHere;
    if (result != 0) return FailedWith(result);
    return UnnamedWay::Replaced;
}

Outcome<UnnamedWay> ReplaceThroughUnnamed(const Target& target, const std::string& bytes) {
    const int descriptor = platform::CreateFileAt(TheFileWatcher(), AT_FDCWD,
                                                  FolderOf(target.path).c_str(),
                                                  O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return UnnamedWay::NotHere;
        return FailedWith(errno);
    }
    const Outcome<> filled = Fill(descriptor, target, bytes);
    Outcome<UnnamedWay> placed = filled ? PlaceUnnamed(descriptor, target)
                                        : Outcome<UnnamedWay>(filled.Reason());
    // Written and on the disk: closing cannot lose the bytes.
    ::close(descriptor);
    if (placed && *placed == UnnamedWay::Replaced) platform::FlushFolderOf(target.path);
    return placed;
}

Outcome<> ReplaceThroughNamed(const Target& target, const std::string& bytes) {
    std::string name;
    int descriptor = -1;
    HiddenName length = HiddenNameFor(target.path);
    for (int attempt = 0;; ++attempt) {
        name = HiddenNameFrame(target.path, length);
        ChooseLettersOf(name, attempt);
        descriptor = platform::CreateFileAt(TheFileWatcher(), AT_FDCWD, name.c_str(),
                                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor >= 0) break;
        // A folder that reports no limit of its own may still refuse.
        if (errno == ENAMETOOLONG && length == HiddenName::Long) {
            length = HiddenName::Short;
        } else if (errno != EEXIST || attempt == kMostAttempts) {
            return FailedWith(errno);
        }
    }
    Outcome<> done = Fill(descriptor, target, bytes);
    if (::close(descriptor) != 0 && done && errno != EINTR) done = FailedWith(errno);
    if (done) done = platform::RenameIntoPlace(name, target.path);
    if (!done) platform::UnlinkAt(TheFileWatcher(), AT_FDCWD, name.c_str());
    return done;
}

}  // namespace

Outcome<> CheckReplaceable(const std::string& output) {
    const Outcome<Target> target = Examine(output);
    if (!target) return target.Reason();
    return Done{};
}

Outcome<> ReplaceOutputFile(const std::string& output, const std::string& bytes, Temporary first) {
    const Outcome<Target> target = Examine(output);
    if (!target) return target.Reason();
    if (first == Temporary::Unnamed) {
        const Outcome<UnnamedWay> unnamed = ReplaceThroughUnnamed(*target, bytes);
        if (!unnamed) return unnamed.Reason();
        if (*unnamed == UnnamedWay::Replaced) return Done{};
    }
    return ReplaceThroughNamed(*target, bytes);
}

}  // namespace tool

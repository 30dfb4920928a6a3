/*
 * Opens a named file, fills a buffer of the asked size from its start and closes the descriptor
 * before judging the result. Bytes beyond that size are not looked at, so a longer file is
 * accepted. Each failure becomes one line that begins with the file's name.
 */
#include "tool/private/record_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/checked_file.hpp"

namespace tool {

using platform::FailedBecause;
using platform::Outcome;

Outcome<std::vector<std::uint8_t>> ReadRecordFile(const std::string& name, std::size_t size,
                                                  const std::string& fileKind,
                                                  const std::string& recordKind) {
    const Outcome<int> descriptor = platform::OpenRegularFile(name, O_RDONLY);
    if (!descriptor) {
        const int error = descriptor.Reason().error;
        const std::string why = error == EISDIR  ? "is a folder, not a " + fileKind
                                : error == ENXIO ? "is not a regular file, not a " + fileKind
                                                 : "cannot open: " + descriptor.Reason().why;
        return platform::Failure{name + ": " + why, error};
    }
    std::vector<std::uint8_t> record(size);
    std::size_t count = 0;
    bool failed = false;
    // One read may give fewer bytes than asked, so the loop goes on from count. An end of file
    // leaves failed false: 100 bytes of a 144-byte record are then reported as a short file, not
    // as a read error.
    while (count < record.size()) {
        const ssize_t got = ::read(*descriptor, record.data() + count, record.size() - count);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        count += static_cast<std::size_t>(got);
    }
    ::close(*descriptor);
    if (count == record.size()) return record;
    if (failed) return FailedBecause(name + ": cannot be read");
    return FailedBecause(name + ": " + std::to_string(count) + " bytes, shorter than " +
                         recordKind);
}

}  // namespace tool

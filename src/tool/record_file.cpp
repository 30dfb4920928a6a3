/*
 * Reads a fixed number of bytes from the start of a regular file, going on after short or
 * interrupted reads, and gives the whole record or nothing. Bytes after the record are not looked
 * at.
 */
#include "tool/private/record_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "platform/checked_file.hpp"

namespace tool {

std::optional<std::vector<std::uint8_t>> ReadRecordFile(const std::string& name, std::size_t size,
                                                        const std::string& fileKind,
                                                        const std::string& recordKind) {
    const int descriptor = platform::OpenRegularFile(name, O_RDONLY);
    if (descriptor < 0) {
        // Kept at once, since writing the message may itself change errno.
        const int error = errno;
        std::cerr << "zqtool: " << name << ": ";
        if (error == EISDIR) {
            std::cerr << "is a folder, not a " << fileKind << "\n";
        } else if (error == ENXIO) {
            std::cerr << "is not a regular file, not a " << fileKind << "\n";
        } else {
            std::cerr << "cannot open: " << (error != 0 ? std::strerror(error) : "unknown error")
                      << "\n";
        }
        return std::nullopt;
    }
    std::vector<std::uint8_t> record(size);
    std::size_t count = 0;
    bool failed = false;
    while (count < record.size()) {
        const ssize_t got = ::read(descriptor, record.data() + count, record.size() - count);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // A read of 0 is the end of the file, so the file is too short; a negative one is an
            // error. The two get different messages below.
            failed = got < 0;
            break;
        }
        count += static_cast<std::size_t>(got);
    }
    ::close(descriptor);
    // A size of 0 skips the loop and gives an empty record.
    if (count == record.size()) return record;
    if (failed) {
        std::cerr << "zqtool: " << name << ": cannot be read\n";
    } else {
        std::cerr << "zqtool: " << name << ": " << count << " bytes, shorter than " << recordKind
                  << "\n";
    }
    return std::nullopt;
}

}  // namespace tool

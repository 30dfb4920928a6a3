#include "platform/outcome.hpp"

#include <cstring>

namespace platform {

Failure FailedWith(int error) {
    // strerror(0) would say "Success" in a line about a failure.
    return {error != 0 ? std::strerror(error) : "unknown error", error};
}

Failure FailedBecause(std::string why) { return {std::move(why), 0}; }

}  // namespace platform

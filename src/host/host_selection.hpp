#pragma once
// Which host runs the program, chosen from the environment:
//   ZQ_HOST=headless      no window; keys from ZQ_KEYS or ZQ_KEYS_FILE
//   ZQ_SNAPSHOTS=DIR      a snapshot at every wait and at the end
//   ZQ_HEADLESS_DRIVER=N  the detected driver (default 9); "none" fails
//   ZQ_CLOCK=HH:MM:SS.hh  the time of day at start (default: now)
// Otherwise the SDL2 window.
#include <memory>

#include "platform/host.hpp"

namespace host {

struct HostChoice {
    std::unique_ptr<platform::Host> host;  // null when the settings are unusable
    int exitCode = 0;                      // then the exit code
};

HostChoice ChooseHostFromEnvironment();

}  // namespace host

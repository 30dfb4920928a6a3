#include "platform/machine.hpp"

#include <optional>
#include <stdexcept>

#include "platform/halt.hpp"

namespace platform {
namespace {
// Made when first needed, and made once at a start: each machine's pages
// cost the kernel a zeroed page for every 4 KB of them.
std::optional<Machine> theMachine;
}  // namespace

Machine& TheMachine() {
    if (!theMachine) theMachine.emplace();
    return *theMachine;
}

Host& TheHost() {
    Machine& machine = TheMachine();
    if (machine.host == nullptr) throw std::logic_error("machine not started");
    return *machine.host;
}

FileStepWatcher* TheFileWatcher() { return theMachine ? theMachine->fileWatcher : nullptr; }

void StartMachine(Host& host) {
    FileStepWatcher* const watcher = TheFileWatcher();
    // The old machine goes before the new one is made.
    theMachine.emplace();
    theMachine->host = &host;
    theMachine->hostReadsText = host.ReadsGraphicsText() == TextReading::Wanted;
    theMachine->fileWatcher = watcher;
}

void HaltProgram(int exitCode) { throw Halt{exitCode}; }

}  // namespace platform

#include "platform/machine.hpp"

#include <stdexcept>

#include "platform/halt.hpp"

namespace platform {
namespace {
Machine theMachine;
}

Machine& TheMachine() { return theMachine; }

Host& TheHost() {
    if (theMachine.host == nullptr) throw std::logic_error("machine not started");
    return *theMachine.host;
}

void StartMachine(Host& host) {
    theMachine = Machine{};
    theMachine.host = &host;
}

void HaltProgram(int exitCode) { throw Halt{exitCode}; }

}  // namespace platform

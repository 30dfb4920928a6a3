/*
 * Queues the host's keys as single codes and hands them out one at a time, asking the host only
 * when the buffer is empty.
 */
#include "platform/keyboard.hpp"

#include "platform/machine.hpp"

namespace platform {

void TypeKeys(const std::vector<KeyPress>& keys) {
    auto& buffer = TheMachine().keyboard.buffer;
    for (const KeyPress& key : keys) {
        if (key.extended) buffer.push_back(0);
        buffer.push_back(key.code);
    }
}

bool KeyPressed() {
    Machine& machine = TheMachine();
    // Keys already waiting answer without a call to the host.
    if (!machine.keyboard.buffer.empty()) return true;
    // A drawing asks after every step; nearly always nothing has come.
    const std::vector<KeyPress> keys = TheHost().Poll(machine.display);
    if (keys.empty()) return false;
    TypeKeys(keys);
    return true;
}

bool KeysTypedAhead() { return !TheMachine().keyboard.buffer.empty(); }

std::uint8_t NextKeyCode() {
    Machine& machine = TheMachine();
    auto& keyboard = machine.keyboard;
    while (keyboard.buffer.empty()) TypeKeys(TheHost().AwaitKeys(machine.display));
    const std::uint8_t code = keyboard.buffer.front();
    keyboard.buffer.pop_front();
    // A 0 announces a scan code, and the code after it clears the flag, even if that code is 0
    // too.
    keyboard.secondCodePending = (code == 0) && !keyboard.secondCodePending;
    return code;
}

std::uint8_t ReadKey() {
    Machine& machine = TheMachine();
    // The second half of an extended key is not reported as a new wait.
    if (!machine.keyboard.secondCodePending) {
        TheHost().Waiting(machine.display, WaitKind::KeyRead);
    }
    return NextKeyCode();
}

}  // namespace platform

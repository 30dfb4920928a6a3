/*
 * Turns the host's millisecond count into clock fields and carries out waits through the host,
 * passing what a sleep or the start of a pause returns on to TypeKeys.
 */
#include "platform/clock.hpp"

#include "platform/keyboard.hpp"
#include "platform/machine.hpp"

namespace platform {

TimeOfDay GetTimeOfDay() {
    constexpr long long kDay = 24LL * 3600 * 1000;
    long long ms = TheHost().MillisecondsSinceMidnight() % kDay;
    // The remainder keeps the sign of the count, so -1 becomes 86399999, which reads 23:59:59.99.
    if (ms < 0) ms += kDay;
    TimeOfDay time;
    time.hours = static_cast<int>(ms / 3600000);
    time.minutes = static_cast<int>(ms / 60000 % 60);
    time.seconds = static_cast<int>(ms / 1000 % 60);
    time.hundredths = static_cast<int>(ms / 10 % 100);
    return time;
}

void Delay(int milliseconds) { TypeKeys(TheHost().Sleep(milliseconds)); }

void BeginTimedPause() {
    Machine& machine = TheMachine();
    TypeKeys(TheHost().PauseBegins(machine.display, machine.keyboard.buffer.empty()));
}

void EndTimedPause() {
    Machine& machine = TheMachine();
    TheHost().Waiting(machine.display, WaitKind::PauseEnd);
}

}  // namespace platform

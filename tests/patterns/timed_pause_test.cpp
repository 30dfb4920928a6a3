// A timed pause is one wait for its whole time, not a loop of short waits:
// a window then sleeps instead of waking every millisecond.
#include "patterns/timed_pause.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "host/headless_host.hpp"
#include "platform/machine.hpp"

namespace {

// The headless host, with a record of every wait the program asked for.
class SleepCountingHost final : public host::HeadlessHost {
public:
    using HeadlessHost::HeadlessHost;
    std::vector<platform::KeyPress> Sleep(int milliseconds) override {
        sleeps.push_back(milliseconds);
        return HeadlessHost::Sleep(milliseconds);
    }

    std::vector<int> sleeps;
};

TEST(TimedPauseWaits, OnceForTheWholeTimeAlsoAcrossMidnight) {
    constexpr std::int64_t kDay = 24LL * 3600 * 1000;
    // The clock counts hundredths, so a pause lasts until the next one.
    const struct {
        std::int64_t start;
        std::int16_t ms;
        int wait;
    } cases[] = {{12 * 3600 * 1000, 1000, 1000}, {12 * 3600 * 1000, 2000, 2000},
                 {kDay - 500, 1000, 1000},       {kDay - 10, 2000, 2000},
                 {12 * 3600 * 1000, 1, 10},      {12 * 3600 * 1000, 15, 20}};
    for (const auto& c : cases) {
        host::HeadlessOptions options;
        options.script = {{{'k', false}}};  // a key arrives at the pause
        options.startMilliseconds = c.start;
        SleepCountingHost counting(options);
        platform::StartMachine(counting);
        patterns::PauseMilliseconds(c.ms);
        EXPECT_EQ(counting.sleeps, std::vector<int>{c.wait}) << c.start << " " << c.ms;
    }
}

}  // namespace

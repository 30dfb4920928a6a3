// A timed pause is one wait for its whole time, not a loop of short waits:
// a window then sleeps instead of waking every millisecond.
#include "patterns/timed_pause.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "host/headless_host.hpp"
#include "platform/machine.hpp"

namespace {

// The headless host, with a record of every wait the program asked for.
class SleepCountingHost final : public platform::Host {
public:
    explicit SleepCountingHost(host::HeadlessOptions options) : inner_(std::move(options)) {}
    std::string DisplayFailure() override { return inner_.DisplayFailure(); }
    int DetectedDriver() override { return inner_.DetectedDriver(); }
    std::vector<platform::KeyPress> Poll(const platform::DisplayAdapter& d) override {
        return inner_.Poll(d);
    }
    void Waiting(const platform::DisplayAdapter& d, platform::WaitKind kind) override {
        inner_.Waiting(d, kind);
    }
    std::vector<platform::KeyPress> AwaitKeys(const platform::DisplayAdapter& d) override {
        return inner_.AwaitKeys(d);
    }
    std::vector<platform::KeyPress> PauseBegins(const platform::DisplayAdapter& d,
                                                bool bufferEmpty) override {
        return inner_.PauseBegins(d, bufferEmpty);
    }
    std::vector<platform::KeyPress> Sleep(int milliseconds) override {
        sleeps.push_back(milliseconds);
        return inner_.Sleep(milliseconds);
    }
    std::int64_t MillisecondsSinceMidnight() override { return inner_.MillisecondsSinceMidnight(); }
    void Ended(const platform::DisplayAdapter& d, int exitCode) override { inner_.Ended(d, exitCode); }

    std::vector<int> sleeps;

private:
    host::HeadlessHost inner_;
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

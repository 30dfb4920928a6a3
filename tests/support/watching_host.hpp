#pragma once
// The headless host with a look at the display at every wait, for tests
// that act or count while the whole program runs.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/headless_host.hpp"

namespace testing_support {

class WatchingHost final : public platform::Host {
public:
    using Watcher = std::function<void(const platform::DisplayAdapter&, platform::WaitKind)>;

    WatchingHost(host::HeadlessOptions options, Watcher watcher)
        : inner_(std::move(options)), watcher_(std::move(watcher)) {}

    std::string DisplayFailure() override { return inner_.DisplayFailure(); }
    int DetectedDriver() override { return inner_.DetectedDriver(); }
    std::vector<platform::KeyPress> Poll(const platform::DisplayAdapter& display) override {
        return inner_.Poll(display);
    }
    // The snapshot is taken first, so the watcher may change the world after it.
    void Waiting(const platform::DisplayAdapter& display, platform::WaitKind kind) override {
        inner_.Waiting(display, kind);
        watcher_(display, kind);
    }
    std::vector<platform::KeyPress> AwaitKeys(const platform::DisplayAdapter& display) override {
        return inner_.AwaitKeys(display);
    }
    std::vector<platform::KeyPress> PauseBegins(const platform::DisplayAdapter& display,
                                                bool bufferEmpty) override {
        return inner_.PauseBegins(display, bufferEmpty);
    }
    std::vector<platform::KeyPress> Sleep(int milliseconds) override {
        return inner_.Sleep(milliseconds);
    }
    std::int64_t MillisecondsSinceMidnight() override { return inner_.MillisecondsSinceMidnight(); }
    void Ended(const platform::DisplayAdapter& display, int exitCode) override {
        inner_.Ended(display, exitCode);
    }

    const std::vector<host::Snapshot>& Snapshots() const { return inner_.Snapshots(); }

private:
    host::HeadlessHost inner_;
    Watcher watcher_;
};

}  // namespace testing_support

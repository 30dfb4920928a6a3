#pragma once
// The headless host with a look at the display at every wait, for tests
// that act or count while the whole program runs.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/headless_host.hpp"

namespace testing_support {

class WatchingHost final : public host::HeadlessHost {
public:
    using Watcher = std::function<void(const platform::DisplayAdapter&, platform::WaitKind)>;

    WatchingHost(host::HeadlessOptions options, Watcher watcher)
        : HeadlessHost(std::move(options)), watcher_(std::move(watcher)) {}

    // The snapshot is taken first, so the watcher may change the world after it.
    void Waiting(const platform::DisplayAdapter& display, platform::WaitKind kind) override {
        HeadlessHost::Waiting(display, kind);
        watcher_(display, kind);
    }

private:
    Watcher watcher_;
};

}  // namespace testing_support

#pragma once
// The host without a window: keys come from a script, the clock jumps ahead
// instead of waiting, and every wait can leave a snapshot.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/key_script.hpp"
#include "host/snapshot.hpp"
#include "platform/host.hpp"

namespace host {

struct HeadlessOptions {
    std::vector<KeyGroup> script;
    std::optional<int> driver = 9;                      // no value: graphics initialisation fails
    std::string snapshotFolder;                         // empty: no snapshot files
    bool keepSnapshots = false;                         // keep them in memory, for tests
    std::int64_t startMilliseconds = 12 * 3600 * 1000;  // time of day at start
};

// Open to extension: tests and zqtool add a look at the waits.
class HeadlessHost : public platform::Host {
public:
    explicit HeadlessHost(HeadlessOptions options);

    std::string DisplayFailure() override;
    int DetectedDriver() override;
    std::vector<platform::KeyPress> Poll(const platform::DisplayAdapter& display) override;
    void Waiting(const platform::DisplayAdapter& display, platform::WaitKind kind) override;
    std::vector<platform::KeyPress> AwaitKeys(const platform::DisplayAdapter& display) override;
    std::vector<platform::KeyPress> PauseBegins(const platform::DisplayAdapter& display,
                                                bool bufferEmpty) override;
    std::vector<platform::KeyPress> Sleep(int milliseconds) override;
    std::int64_t MillisecondsSinceMidnight() override;
    void Ended(const platform::DisplayAdapter& display, int exitCode) override;

    const std::vector<Snapshot>& Snapshots() const { return snapshots_; }
    int SnapshotCount() const { return snapshotCount_; }
    bool ScriptUsedUp() const { return nextGroup_ >= options_.script.size(); }

private:
    void Record(const platform::DisplayAdapter& display);

    HeadlessOptions options_;
    std::size_t nextGroup_ = 0;
    std::int64_t clock_;
    int snapshotCount_ = 0;
    bool warnedAboutFiles_ = false;
    std::vector<Snapshot> snapshots_;
};

}  // namespace host

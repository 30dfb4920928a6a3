/*
 * Stands in for a display and keyboard: a wait for keys takes the next group of the script, and a
 * sleep adds to a simulated clock. Waiting and Ended both pass through Record, which counts the
 * moment and, if the options ask for it, takes a snapshot to write, keep or both.
 */
#include "host/headless_host.hpp"

#include <iostream>
#include <utility>

#include "platform/halt.hpp"

namespace host {

constexpr int kScriptEndedExitCode = 3;

HeadlessHost::HeadlessHost(HeadlessOptions options)
    : options_(std::move(options)), clock_(options_.startMilliseconds) {}

std::string HeadlessHost::DisplayFailure() {
    return options_.driver ? std::string() : std::string("no graphics device (headless)");
}

int HeadlessHost::DetectedDriver() { return options_.driver.value_or(0); }

// Typed keys never arrive during a key test: only at a wait.
std::vector<platform::KeyPress> HeadlessHost::Poll(const platform::DisplayAdapter&) { return {}; }

void HeadlessHost::Waiting(const platform::DisplayAdapter& display, platform::WaitKind) {
    Record(display);
}

std::vector<platform::KeyPress> HeadlessHost::AwaitKeys(const platform::DisplayAdapter&) {
    // Guards the index below. A program still waiting for keys after the last group would
    // otherwise hang or read past the script, so it ends with code 3.
    if (ScriptUsedUp()) {
        std::cerr << "script ended" << std::endl;
        platform::HaltProgram(kScriptEndedExitCode);
    }
    return options_.script[nextGroup_++];
}

std::vector<platform::KeyPress> HeadlessHost::PauseBegins(const platform::DisplayAdapter& display,
                                                          bool bufferEmpty) {
    // Keys already buffered leave the script untouched, so its next group stays for a later wait.
    if (!bufferEmpty) return {};
    return AwaitKeys(display);
}

std::vector<platform::KeyPress> HeadlessHost::Sleep(int milliseconds) {
    if (milliseconds > 0) clock_ += milliseconds;
    return {};
}

std::int64_t HeadlessHost::MillisecondsSinceMidnight() { return clock_; }

void HeadlessHost::Ended(const platform::DisplayAdapter& display, int) { Record(display); }

void HeadlessHost::Record(const platform::DisplayAdapter& display) {
    // Counted even when no snapshot is taken. The number also goes to WriteSnapshotFiles.
    ++snapshotCount_;
    if (options_.snapshotFolder.empty() && !options_.keepSnapshots) return;
    Snapshot snapshot = TakeSnapshot(display);
    if (!options_.snapshotFolder.empty() &&
        !WriteSnapshotFiles(snapshot, options_.snapshotFolder, snapshotCount_) &&
        !warnedAboutFiles_) {
        std::cerr << "cannot write snapshots into " << options_.snapshotFolder << std::endl;
        warnedAboutFiles_ = true;
    }
    // Moved from last, because the file writing above still reads the snapshot.
    if (options_.keepSnapshots) snapshots_.push_back(std::move(snapshot));
}

}  // namespace host

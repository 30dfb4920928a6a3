#pragma once
// Runs the whole program in this process on the headless host, in a fresh
// folder holding the shipped files, and keeps what it showed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/snapshot.hpp"

namespace testing_support {

struct SessionResult {
    int exitCode = -1;
    std::vector<host::Snapshot> snapshots;
    std::string errorOutput;           // what went to standard error
    std::int64_t endMilliseconds = 0;  // the headless clock when it ended

    const host::Snapshot& Last() const { return snapshots.back(); }
};

// A test fixture that works in a temporary folder of its own.
class ProgramFolder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the program with a key script (see the scripted-session syntax).
    SessionResult Run(std::string_view keys, std::optional<int> driver = 9,
                      std::int64_t startMilliseconds = 12 * 3600 * 1000);

    // Long fuzzing runs keep no pictures.
    bool keepSnapshots_ = true;

    std::filesystem::path Path(std::string_view name) const { return folder_ / name; }
    bool Exists(std::string_view name) const { return std::filesystem::exists(Path(name)); }
    std::vector<std::uint8_t> ReadBytes(std::string_view name) const;
    void WriteBytes(std::string_view name, const std::vector<std::uint8_t>& bytes) const;
    void WriteText(std::string_view name, std::string_view text) const;
    void Remove(std::string_view name) const { std::filesystem::remove_all(Path(name)); }

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};

// Text of a text-mode snapshot, columns and rows from 1 as on the screen.
std::string TextAt(const host::Snapshot& snapshot, int row, int column, int length);
// The two-digit attribute (foreground, background) of one cell.
std::string AttributeAt(const host::Snapshot& snapshot, int row, int column);
// True when every cell from column to column + length - 1 has the attribute.
bool SpanHasAttribute(const host::Snapshot& snapshot, int row, int column, int length,
                      std::string_view attribute);
// The first snapshot (from the end) whose screen shows the text anywhere.
const host::Snapshot* LastShowing(const SessionResult& result, std::string_view text);

}  // namespace testing_support

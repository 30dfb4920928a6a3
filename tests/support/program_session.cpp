/*
 * Gives each test a folder of its own, runs the program there on a headless host and answers
 * questions about the recorded screens. SetUp makes the folder the current one, Run turns a key
 * script into a session and collects its results, and TearDown goes back and deletes the folder.
 * The current folder belongs to the whole process, so two such fixtures cannot be active at once
 * in one process.
 */
#include "support/program_session.hpp"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>

#include "host/headless_host.hpp"
#include "host/key_script.hpp"
#include "shell/program.hpp"

namespace testing_support {

void ProgramFolder::SetUp() {
    previous_ = std::filesystem::current_path();
    std::random_device random;
    // The process number and a random number keep test programs running at the same time out of
    // each other's folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("zqgraph-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(folder_);
    for (const char* name : {"ZQCAL.DAT", "ZQ_INTRO.TXT", "ZQ_INSTR.TXT"}) {
        std::filesystem::copy_file(std::filesystem::path(ZQ_DATA_DIR) / name, folder_ / name);
    }
    std::filesystem::current_path(folder_);
}

void ProgramFolder::TearDown() {
    // Leaves the folder before deleting it, so that the process is not left in a current folder
    // that is gone.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

SessionResult ProgramFolder::Run(std::string_view keys, std::optional<int> driver,
                                 std::int64_t startMilliseconds) {
    host::KeyScript script = host::ParseKeyScript(keys);
    // A mistake in the script is reported as a test failure, but the session still runs with the
    // groups that were parsed.
    EXPECT_EQ(script.error, "") << "key script: " << keys;
    host::HeadlessOptions options;
    options.script = script.groups;
    options.driver = driver;
    options.keepSnapshots = keepSnapshots_;
    options.startMilliseconds = startMilliseconds;
    host::HeadlessHost headless(options);
    SessionResult result;
    ::testing::internal::CaptureStderr();
    result.exitCode = shell::RunProgram(headless);
    // Ends the capture begun just before the program ran, so errorOutput holds this session's
    // messages alone.
    result.errorOutput = ::testing::internal::GetCapturedStderr();
    result.snapshots = headless.Snapshots();
    result.endMilliseconds = headless.MillisecondsSinceMidnight();
    return result;
}

std::vector<std::uint8_t> ProgramFolder::ReadBytes(std::string_view name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ProgramFolder::WriteBytes(std::string_view name,
                               const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(Path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void ProgramFolder::WriteText(std::string_view name, std::string_view text) const {
    std::ofstream out(Path(name), std::ios::binary);
    out << text;
}

std::string TextAt(const host::Snapshot& snapshot, int row, int column, int length) {
    // A graphics screen has no text to compare, so this fixed word comes back and makes a mismatch
    // easy to read.
    if (!snapshot.textMode) return "<graphics>";
    return snapshot.textLines.at(row - 1).substr(column - 1, length);
}

std::string AttributeAt(const host::Snapshot& snapshot, int row, int column) {
    if (!snapshot.textMode) return "<graphics>";
    // Each cell takes two characters in the line, so column 3 starts at offset 4.
    return snapshot.attributeLines.at(row - 1).substr(2 * (column - 1), 2);
}

bool SpanHasAttribute(const host::Snapshot& snapshot, int row, int column, int length,
                      std::string_view attribute) {
    for (int c = column; c < column + length; ++c) {
        if (AttributeAt(snapshot, row, c) != attribute) return false;
    }
    return true;
}

// Searches from the newest snapshot back and returns null when none matches. The pointer leads
// into the result, which must outlive it.
const host::Snapshot* LastShowing(const SessionResult& result, std::string_view text) {
    for (auto it = result.snapshots.rbegin(); it != result.snapshots.rend(); ++it) {
        for (const std::string& line : it->textLines) {
            if (line.find(text) != std::string::npos) return &*it;
        }
    }
    return nullptr;
}

}  // namespace testing_support

#pragma once
// Whole-program sessions around the file menu: finding its screens among the
// snapshots, and changing the folder while it is shown, as another program
// could.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless_host.hpp"
#include "host/key_script.hpp"
#include "model/function_set.hpp"
#include "shell/program.hpp"
#include "support/program_session.hpp"
#include "support/random_bytes.hpp"
#include "support/watching_host.hpp"

namespace testing_support {

inline constexpr std::string_view kFileMenuTitle =
    "  First, select a file by using the arrow keys:";
inline constexpr std::string_view kNamePrompt = "     Enter new file name:  ";

inline bool ShowsFileMenu(const host::Snapshot& snapshot) {
    return snapshot.textMode && snapshot.textLines[0].starts_with(kFileMenuTitle);
}

inline bool ShowsNamePrompt(const host::Snapshot& snapshot) {
    return snapshot.textMode && snapshot.textLines[10].starts_with(kNamePrompt);
}

// The snapshots that pass the test, in order.
inline std::vector<host::Snapshot> Showing(const SessionResult& result,
                                           bool (*shows)(const host::Snapshot&)) {
    std::vector<host::Snapshot> found;
    for (const auto& snapshot : result.snapshots) {
        if (shows(snapshot)) found.push_back(snapshot);
    }
    return found;
}

// Where the blue-on-light-grey bar lies: its line, first column, width and
// the name it shows (columns and lines from 1). Width 0 when there is none.
struct Bar {
    int line = 0, column = 0, width = 0;
    std::string name;
};

inline Bar FileHighlight(const host::Snapshot& snapshot) {
    Bar bar;
    for (int line = 1; line <= 25; ++line) {
        for (int column = 1; column <= 80; ++column) {
            if (AttributeAt(snapshot, line, column) != "17") continue;
            if (bar.width == 0) {
                bar.line = line;
                bar.column = column;
            }
            ++bar.width;
        }
    }
    if (bar.width > 0) {
        std::string text = TextAt(snapshot, bar.line, bar.column, bar.width);
        bar.name = text.substr(0, text.find(' '));
    }
    return bar;
}

// A record holding the standard values. String bytes past a field's length
// are not significant and keep whatever the set held before, so the check
// is that setting the standard values changes nothing.
inline bool HoldsStandardSet(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() != model::kFunctionSetSize) return false;
    model::FunctionSet set = model::DecodeFunctionSet(
        std::span<const std::uint8_t, model::kFunctionSetSize>(bytes.data(),
                                                               model::kFunctionSetSize));
    model::SetStandardValues(set);
    const auto standard = model::EncodeFunctionSet(set);
    return std::equal(standard.begin(), standard.end(), bytes.begin());
}

// The screen read as one text, so that a line which wrapped is found whole.
inline bool ScreenShows(const host::Snapshot& snapshot, std::string_view text) {
    std::string screen;
    for (const std::string& line : snapshot.textLines) screen += line;
    return screen.find(text) != std::string::npos;
}

class FileMenuFolder : public ProgramFolder {
protected:
    // Runs the program; the action runs once, at the first wait with the
    // file menu on the screen.
    SessionResult RunActing(std::string_view keys, std::function<void()> action) {
        host::KeyScript script = host::ParseKeyScript(keys);
        EXPECT_EQ(script.error, "") << "key script: " << keys;
        host::HeadlessOptions options;
        options.script = script.groups;
        options.keepSnapshots = true;
        bool acted = false;
        WatchingHost acting(options,
                            [&](const platform::DisplayAdapter& display, platform::WaitKind) {
                                if (!acted && ShowsFileMenu(host::TakeSnapshot(display))) {
                                    acted = true;
                                    action();
                                }
                            });
        SessionResult result;
        ::testing::internal::CaptureStderr();
        result.exitCode = shell::RunProgram(acting);
        result.errorOutput = ::testing::internal::GetCapturedStderr();
        result.snapshots = acting.Snapshots();
        return result;
    }

    // A function file of arbitrary content; returns its bytes.
    std::vector<std::uint8_t> MakeFunctionFile(std::string_view name, unsigned seed) {
        auto bytes = RandomBytes(model::kFunctionSetSize, seed);
        WriteBytes(name, bytes);
        return bytes;
    }
};

}  // namespace testing_support

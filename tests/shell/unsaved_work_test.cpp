// What the program tells a host that can be closed from outside: whether
// the set in memory differs from its file, and where a save asked for at
// the close goes. The host here closes at the wait where its keys run out,
// saving first when edits are pending, as the window's dialog does for Save.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/headless_host.hpp"
#include "model/function_set.hpp"
#include "model/number_text.hpp"
#include "platform/halt.hpp"
#include "shell/program.hpp"
#include "support/program_session.hpp"

namespace {

class ClosingHost final : public host::HeadlessHost {
public:
    explicit ClosingHost(host::HeadlessOptions options) : HeadlessHost(std::move(options)) {}

    void WorkIs(platform::UnsavedWork work) override { work_ = std::move(work); }
    void Waiting(const platform::DisplayAdapter& display, platform::WaitKind kind) override {
        HeadlessHost::Waiting(display, kind);
        if (!ScriptUsedUp()) return;
        pendingAtClose = work_.pending && work_.pending();
        if (pendingAtClose) work_.save();
        throw platform::Halt{0};
    }

    bool pendingAtClose = false;
    bool workCleared() const { return !work_.pending && !work_.save; }

private:
    platform::UnsavedWork work_;
};

using Bytes = std::vector<std::uint8_t>;

Bytes StandardBytes() {
    model::FunctionSet set;
    model::SetStandardValues(set);
    const auto bytes = model::EncodeFunctionSet(set);
    return {bytes.begin(), bytes.end()};
}

// "d5<Esc>": the first field of F's first form, typed as 5.
Bytes EditedBytes() {
    model::FunctionSet set;
    model::SetStandardValues(set);
    model::SlotOf(model::DefinitionOf(set, model::Function::F), 1).coef[5] =
        model::ParseNumber("5").value;
    const auto bytes = model::EncodeFunctionSet(set);
    return {bytes.begin(), bytes.end()};
}

struct CloseCase {
    const char* name;
    const char* keys;
    bool pending;
    bool defaultEdited;   // DEFAULT.ZQN holds the edit afterwards
    bool standardEdited;  // STANDARD.ZQN does
    friend std::ostream& operator<<(std::ostream& out, const CloseCase& c) { return out << c.name; }
};

class ProgramFolderOfUnsavedWork : public testing_support::ProgramFolder {};

class UnsavedWork : public testing_support::ProgramFolder,
                    public ::testing::WithParamInterface<CloseCase> {};

TEST_P(UnsavedWork, IsPendingUntilSavedOrReplacedAndSavedWhereItemJWould) {
    const CloseCase& c = GetParam();
    host::HeadlessOptions options;
    options.script = host::ParseKeyScript(c.keys).groups;
    ClosingHost closing(options);
    EXPECT_EQ(shell::RunProgram(closing), 0);
    EXPECT_EQ(closing.pendingAtClose, c.pending);
    EXPECT_TRUE(closing.workCleared());
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), c.defaultEdited ? EditedBytes() : StandardBytes());
    EXPECT_EQ(ReadBytes("STANDARD.ZQN"), c.standardEdited ? EditedBytes() : StandardBytes());
}

INSTANTIATE_TEST_SUITE_P(
    Closes, UnsavedWork,
    ::testing::Values(
        CloseCase{"fresh_start", "<Down><Up>", false, false, false},
        CloseCase{"edited", "d5<Esc>", true, true, false},
        CloseCase{"inside_the_editor", "d5<Right>", true, true, false},
        CloseCase{"saved_by_j", "d5<Esc>j", false, true, false},
        CloseCase{"saved_by_leaving_k", "d5<Esc>k<Esc>", false, true, false},
        // In the file menu the highlight is not the file J saves to.
        CloseCase{"file_menu_highlight_moved", "d5<Esc>i<Right>", true, true, false},
        CloseCase{"replaced_by_a_load", "d5<Esc>i<Right>4", false, false, false},
        CloseCase{"saved_by_j_into_standard", "i<Right>4d5<Esc>j", false, false, true},
        CloseCase{"delete_of_default_keeps_the_edits", "d5<Esc>i2", true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Where no one can answer, the set goes into a recovery file of the
// program's own: the first free name, never over a file that is there, and
// listed by the file menu at the next start.
class KeepingHost final : public host::HeadlessHost {
public:
    explicit KeepingHost(host::HeadlessOptions options) : HeadlessHost(std::move(options)) {}

    void WorkIs(platform::UnsavedWork work) override { work_ = std::move(work); }
    void Waiting(const platform::DisplayAdapter& display, platform::WaitKind kind) override {
        HeadlessHost::Waiting(display, kind);
        if (!ScriptUsedUp()) return;
        kept = work_.keep();
        throw platform::Halt{0};
    }

    std::string kept;

private:
    platform::UnsavedWork work_;
};

TEST_F(ProgramFolderOfUnsavedWork, WhereNoOneAnswersTheSetIsKeptUnderANameOfItsOwn) {
    const Bytes users = {'m', 'i', 'n', 'e'};
    WriteBytes("RECOV_01.ZQN", users);
    host::HeadlessOptions options;
    options.script = host::ParseKeyScript("d5<Esc>").groups;
    KeepingHost keeping(options);
    EXPECT_EQ(shell::RunProgram(keeping), 0);
    EXPECT_EQ(keeping.kept, "RECOV_02.ZQN");
    EXPECT_EQ(ReadBytes("RECOV_02.ZQN"), EditedBytes());
    EXPECT_EQ(ReadBytes("RECOV_01.ZQN"), users);
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), StandardBytes());
    // The file menu lists it, and loads it.
    const auto listed = Run("i");
    EXPECT_NE(testing_support::LastShowing(listed, "RECOV_02"), nullptr);
}

// A save that fails at the close says why and leaves the screen as it was,
// so the window can ask again over it.
class FailingSaveHost final : public host::HeadlessHost {
public:
    explicit FailingSaveHost(host::HeadlessOptions options) : HeadlessHost(std::move(options)) {}

    void WorkIs(platform::UnsavedWork work) override { work_ = std::move(work); }
    void Waiting(const platform::DisplayAdapter& display, platform::WaitKind kind) override {
        HeadlessHost::Waiting(display, kind);
        if (!ScriptUsedUp()) return;
        // A folder in the file's place: the save's rename cannot replace it.
        std::filesystem::remove("DEFAULT.ZQN");
        std::filesystem::create_directories("DEFAULT.ZQN/kept");
        const platform::DisplayAdapter before = display;
        report = work_.save();
        sameScreen = platform::RenderImage(display) == platform::RenderImage(before) &&
                     display.mode == before.mode && display.cursorRow == before.cursorRow &&
                     display.cursorColumn == before.cursorColumn;
        stillPending = work_.pending();
        throw platform::Halt{0};
    }

    std::string report;
    bool sameScreen = false;
    bool stillPending = false;

private:
    platform::UnsavedWork work_;
};

TEST_F(ProgramFolderOfUnsavedWork, AFailedSaveSaysWhyAndLeavesTheScreenAsItWas) {
    for (const char* keys : {"d5<Esc>", "d5<Right>"}) {  // text mode, and the editor's graphics
        SCOPED_TRACE(keys);
        host::HeadlessOptions options;
        options.script = host::ParseKeyScript(keys).groups;
        FailingSaveHost failing(options);
        EXPECT_EQ(shell::RunProgram(failing), 0);
        EXPECT_EQ(failing.report.rfind("Runtime error ", 0), 0u) << failing.report;
        EXPECT_NE(failing.report.find("DEFAULT.ZQN"), std::string::npos) << failing.report;
        EXPECT_TRUE(failing.sameScreen);
        EXPECT_TRUE(failing.stillPending);
        std::filesystem::remove_all("DEFAULT.ZQN");
    }
}

}  // namespace

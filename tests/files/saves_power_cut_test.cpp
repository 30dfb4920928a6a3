// Every way the program writes the user's files, cut by a power failure after
// each of its file steps: J, leaving K, the file menu's create, rename and
// delete, the calibration's save and the first start leave each file its old
// self or its new self whole, and once the program has ended, its new self.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/power_cut.hpp"
#include "support/program_session.hpp"

namespace {

using testing_support::Cuts;
using testing_support::FolderContent;
using testing_support::MachineWatchedBy;
using testing_support::PowerCutRecorder;

class SavesUnderPowerCuts : public testing_support::ProgramFolder {};

// A function file of the user's beside DEFAULT and STANDARD: listed second.
constexpr const char* kOwnFile = "MINE.ZQN";

TEST_F(SavesUnderPowerCuts, EverySaveLeavesTheOldFileOrTheNewOneWhole) {
    struct Case {
        const char* what;
        bool firstStart;
        const char* keys;
        const char* changed;  // the file the keys change
    };
    const Case cases[] = {
        {"first_start", true, "h", "DEFAULT.ZQN"},
        {"j", false, "d5<Esc>jh", "DEFAULT.ZQN"},
        {"leaving_k", false, "k-3<Down>25<Down><Esc>h", "DEFAULT.ZQN"},
        {"create", false, "i1new<Enter>5h", "NEW.ZQN"},
        {"rename", false, "i<Right>3ours<Enter>5h", "OURS.ZQN"},
        {"delete", false, "i<Right>25h", kOwnFile},
        {"calibration", false, "c<Enter><Right><Right><Enter>h", "ZQCAL.DAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"DEFAULT.ZQN", "STANDARD.ZQN", kOwnFile, "NEW.ZQN", "OURS.ZQN"})
            Remove(name);
        if (!c.firstStart) {
            // The user's own set (F's first constant 7) in DEFAULT and a
            // copy of it; then DEFAULT's changed again.
            ASSERT_EQ(Run("d7<Esc>ji1mine<Enter>5h").exitCode, 0);
            ASSERT_EQ(Run("d3<Esc>jh").exitCode, 0);
        }
        const FolderContent before = testing_support::ContentOf(".");
        const std::string mine = c.firstStart ? "" : before.at(kOwnFile);

        PowerCutRecorder recorder(".");
        {
            MachineWatchedBy watched(recorder);
            ASSERT_EQ(Run(c.keys).exitCode, 0);
        }
        const FolderContent after = testing_support::ContentOf(".");
        ASSERT_NE(before.count(c.changed) == 0 ? "" : before.at(c.changed),
                  after.count(c.changed) == 0 ? "" : after.at(c.changed));
        // The user's set is under one of its names at every cut.
        const auto mineKept = [&mine](const FolderContent& content) -> std::string {
            for (const char* name : {kOwnFile, "OURS.ZQN"}) {
                if (content.count(name) != 0 && content.at(name) == mine) return "";
            }
            return "the user's set is under no name";
        };
        const bool keepsMine = !c.firstStart && std::string(c.what) != "delete";
        for (const std::string& fault :
             recorder.Faults(Cuts::Every, keepsMine ? std::function(mineKept) : nullptr)) {
            ADD_FAILURE() << fault;
        }
    }
}

}  // namespace

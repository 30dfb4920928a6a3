// Which keys a plot waiting for Enter leaves to the window: Space plays the
// plot, every other key goes on to the program as it always has, and from
// Enter on the keys are the program's again.
#include "host/plot_wait_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.hpp"

namespace {

using host::PlotKeyAction;
using host::PlotWait;
using platform::KeyPress;

constexpr KeyPress kSpace{' ', false};
constexpr KeyPress kEnter{platform::kKeyEnter, false};
constexpr KeyPress kA{'a', false};
constexpr KeyPress kLeft{platform::kScanLeft, true};
// The extended key whose scan code is a space's character code.
constexpr KeyPress kScan32{32, true};

struct Case {
    std::string name;
    PlotWait before;
    std::vector<KeyPress> keys;
    std::vector<KeyPress> forProgram;
    int sounds;
    PlotWait after;
};

TEST(PlotWaitKeys, SpaceIsThePlotsUntilEnterGoesOn) {
    const PlotKeyAction play = PlotKeyAction::PlaySound;
    // clang-format off
    const std::vector<Case> cases = {
        {"no plot: Space is typed",          PlotWait::None,    {kSpace, kA},         {kSpace, kA},         0, PlotWait::None},
        {"a plot waits: Space plays it",     PlotWait::Waiting, {kSpace},             {},                   1, PlotWait::Waiting},
        {"others go on, in order",           PlotWait::Waiting, {kA, kSpace, kLeft},  {kA, kLeft},          1, PlotWait::Waiting},
        {"each Space plays",                 PlotWait::Waiting, {kSpace, kSpace},     {},                   2, PlotWait::Waiting},
        {"an extended 32 is no Space",       PlotWait::Waiting, {kScan32},            {kScan32},            0, PlotWait::Waiting},
        {"after Enter, Space is typed",      PlotWait::Waiting, {kSpace, kEnter, kSpace}, {kEnter, kSpace}, 1, PlotWait::Leaving},
        {"left already: Space is typed",     PlotWait::Leaving, {kSpace},             {kSpace},             0, PlotWait::Leaving},
        {"Enter when no plot waits",         PlotWait::None,    {kEnter},             {kEnter},             0, PlotWait::None},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const host::PlotWaitKeys split = host::SplitPlotWaitKeys(c.keys, c.before);
        EXPECT_EQ(split.forProgram, c.forProgram);
        EXPECT_EQ(split.actions,
                  std::vector<PlotKeyAction>(static_cast<std::size_t>(c.sounds), play));
        EXPECT_EQ(split.wait, c.after);
    }
}

}  // namespace

// Which keys a plot waiting for Enter leaves to the window: Space plays the
// plot and the trace keys move its trace point; every other key goes on to
// the program as it always has, and from Enter on the keys are the
// program's again.
#include "host/plot_wait_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.hpp"

namespace {

using host::PlotKeyAction;
using host::PlotKeyKind;
using host::PlotWait;
using platform::KeyPress;
using platform::TraceMove;

constexpr KeyPress kSpace{' ', false};
constexpr KeyPress kEnter{platform::kKeyEnter, false};
constexpr KeyPress kA{'a', false};
constexpr KeyPress kLeft{platform::kScanLeft, true};
constexpr KeyPress kF1{platform::kScanF1, true};
// The extended key whose scan code is a space's character code, and the
// character whose code is Left's scan code.
constexpr KeyPress kScan32{32, true};
constexpr KeyPress kCode75{75, false};

constexpr PlotKeyAction kPlay{PlotKeyKind::PlaySound};
constexpr PlotKeyAction Trace(TraceMove move) { return {PlotKeyKind::Trace, move}; }

struct Case {
    std::string name;
    PlotWait before;
    std::vector<KeyPress> keys;
    std::vector<KeyPress> forProgram;
    std::vector<PlotKeyAction> actions;
    PlotWait after;
};

TEST(PlotWaitKeys, SpaceAndTheTraceKeysAreThePlotsUntilEnterGoesOn) {
    const auto k = [](std::uint8_t scan) { return KeyPress{scan, true}; };
    // clang-format off
    const std::vector<Case> cases = {
        {"no plot: all are typed",         PlotWait::None,    {kSpace, kA, kLeft},  {kSpace, kA, kLeft}, {},      PlotWait::None},
        {"a plot waits: Space plays it",   PlotWait::Waiting, {kSpace},             {},                  {kPlay}, PlotWait::Waiting},
        {"others go on, in order",         PlotWait::Waiting, {kA, kSpace, kF1},    {kA, kF1},           {kPlay}, PlotWait::Waiting},
        {"each Space plays",               PlotWait::Waiting, {kSpace, kSpace},     {},                  {kPlay, kPlay}, PlotWait::Waiting},
        {"an extended 32 is no Space",     PlotWait::Waiting, {kScan32, kCode75},   {kScan32, kCode75},  {},      PlotWait::Waiting},
        {"the trace keys, each its move",  PlotWait::Waiting,
            {k(platform::kScanLeft), k(platform::kScanRight), k(platform::kScanUp), k(platform::kScanDown),
             k(platform::kScanHome), k(platform::kScanEnd), k(platform::kScanPageUp), k(platform::kScanPageDown)},
            {},
            {Trace(TraceMove::Left), Trace(TraceMove::Right), Trace(TraceMove::PreviousCurve),
             Trace(TraceMove::NextCurve), Trace(TraceMove::Start), Trace(TraceMove::End),
             Trace(TraceMove::PreviousPoint), Trace(TraceMove::NextPoint)},
            PlotWait::Waiting},
        {"moves and sound in order",       PlotWait::Waiting, {kLeft, kSpace, kLeft}, {},
            {Trace(TraceMove::Left), kPlay, Trace(TraceMove::Left)}, PlotWait::Waiting},
        {"after Enter, all are typed",     PlotWait::Waiting, {kSpace, kEnter, kSpace, kLeft}, {kEnter, kSpace, kLeft},
            {kPlay}, PlotWait::Leaving},
        {"left already: all are typed",    PlotWait::Leaving, {kSpace, kLeft},      {kSpace, kLeft},     {},      PlotWait::Leaving},
        {"Enter when no plot waits",       PlotWait::None,    {kEnter},             {kEnter},            {},      PlotWait::None},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const host::PlotWaitKeys split = host::SplitPlotWaitKeys(c.keys, c.before);
        EXPECT_EQ(split.forProgram, c.forProgram);
        EXPECT_EQ(split.actions, c.actions);
        EXPECT_EQ(split.wait, c.after);
    }
}

}  // namespace

#pragma once
// The keys a plot waiting for Enter leaves to the window: the program reads
// only Enter there (any other key it drops, or echoes as a character), so
// the window takes Space (to play the plot) and the trace keys for itself
// and passes every other key on as before. Once Enter has gone on, the plot
// is being left: keys after it are the program's, even those of the same
// moment. No SDL here, so tests can give it any keys.
#include <span>
#include <vector>

#include "platform/host.hpp"

namespace host {

enum class PlotWait {
    None,     // no plot waits on screen
    Waiting,  // a plot waits for Enter
    Leaving,  // Enter has gone to the program, which has not left yet
};

enum class PlotKeyKind { PlaySound, Trace };

struct PlotKeyAction {
    PlotKeyKind kind = PlotKeyKind::PlaySound;
    platform::TraceMove move = platform::TraceMove::Left;  // of a Trace
    friend bool operator==(const PlotKeyAction&, const PlotKeyAction&) = default;
};

struct PlotWaitKeys {
    std::vector<platform::KeyPress> forProgram;  // in the order typed
    std::vector<PlotKeyAction> actions;          // in the order typed
    PlotWait wait = PlotWait::None;              // after these keys
};

// Space plays; Left, Right move the trace point, Up, Down choose the curve,
// Home, End go to the window's ends, PageUp, PageDown to the previous and
// next point of interest.
PlotWaitKeys SplitPlotWaitKeys(std::span<const platform::KeyPress> keys, PlotWait wait);

}  // namespace host

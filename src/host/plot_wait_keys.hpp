#pragma once
// The keys a plot waiting for Enter leaves to the window: the program reads
// only Enter there (any other key it drops, or echoes as a character), so
// the window takes Space for itself, to play the plot, and passes every
// other key on as before. Once Enter has gone on, the plot is being left:
// keys after it are the program's, even those of the same moment.
// No SDL here, so tests can give it any keys.
#include <span>
#include <vector>

#include "platform/host.hpp"

namespace host {

enum class PlotWait {
    None,     // no plot waits on screen
    Waiting,  // a plot waits for Enter
    Leaving,  // Enter has gone to the program, which has not left yet
};

enum class PlotKeyAction { PlaySound };

struct PlotWaitKeys {
    std::vector<platform::KeyPress> forProgram;  // in the order typed
    std::vector<PlotKeyAction> actions;          // in the order typed
    PlotWait wait = PlotWait::None;              // after these keys
};

PlotWaitKeys SplitPlotWaitKeys(std::span<const platform::KeyPress> keys, PlotWait wait);

}  // namespace host

#include "host/plot_wait_keys.hpp"

#include "platform/keyboard.hpp"

namespace host {

PlotWaitKeys SplitPlotWaitKeys(std::span<const platform::KeyPress> keys, PlotWait wait) {
    PlotWaitKeys split;
    for (const platform::KeyPress& key : keys) {
        if (wait == PlotWait::Waiting && !key.extended && key.code == ' ') {
            split.actions.push_back(PlotKeyAction::PlaySound);
            continue;
        }
        if (wait == PlotWait::Waiting && !key.extended && key.code == platform::kKeyEnter) {
            wait = PlotWait::Leaving;
        }
        split.forProgram.push_back(key);
    }
    split.wait = wait;
    return split;
}

}  // namespace host

/*
 * Sorts one batch of keys into window actions and keys for the program, carrying the wait state
 * from one batch to the next. The caller passes in the current state and must keep the returned
 * one, or keys after Enter would be taken again.
 */
#include "host/plot_wait_keys.hpp"

#include <optional>

#include "platform/keyboard.hpp"

namespace host {
namespace {

using platform::TraceMove;

std::optional<TraceMove> TraceMoveOf(const platform::KeyPress& key) {
    // A plain character whose code equals a scan code is not a trace key.
    if (!key.extended) return std::nullopt;
    switch (key.code) {
        case platform::kScanLeft: return TraceMove::Left;
        case platform::kScanRight: return TraceMove::Right;
        case platform::kScanUp: return TraceMove::PreviousCurve;
        case platform::kScanDown: return TraceMove::NextCurve;
        case platform::kScanHome: return TraceMove::Start;
        case platform::kScanEnd: return TraceMove::End;
        case platform::kScanPageUp: return TraceMove::PreviousPoint;
        case platform::kScanPageDown: return TraceMove::NextPoint;
        default: return std::nullopt;
    }
}

}  // namespace

PlotWaitKeys SplitPlotWaitKeys(std::span<const platform::KeyPress> keys, PlotWait wait) {
    PlotWaitKeys split;
    for (const platform::KeyPress& key : keys) {
        if (wait == PlotWait::Waiting) {
            if (!key.extended && key.code == ' ') {
                split.actions.push_back({PlotKeyKind::PlaySound});
                continue;
            }
            if (const std::optional<TraceMove> move = TraceMoveOf(key)) {
                split.actions.push_back({PlotKeyKind::Trace, *move});
                continue;
            }
            // Enter itself still goes on below. Space, Enter, Space gives one PlaySound, and the
            // program gets Enter and the second Space.
            if (!key.extended && key.code == platform::kKeyEnter) wait = PlotWait::Leaving;
        }
        split.forProgram.push_back(key);
    }
    split.wait = wait;
    return split;
}

}  // namespace host

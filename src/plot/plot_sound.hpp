#pragma once
// A plot as sound: the drawn curves' values along the window, from the
// evaluation they are drawn with, handed to the synthesiser. Hosts play
// these samples; zqtool writes them into a WAV file.
#include <span>

#include "model/function_set.hpp"
#include "platform/host.hpp"
#include "sound/synthesiser.hpp"

namespace plot {

// Values taken along the window for each curve; the synthesiser joins them.
constexpr int kSoundValuesPerCurve = 2048;

// Each drawn curve in turn, left to right over the set's x window, its pitch
// over the set's value window (yMin to yMax).
sound::StereoSound PlotSound(const model::FunctionSet& set, std::span<const model::Function> drawn);

// The short tone of curve `which` at x, panned by where x lies in the window.
sound::StereoSound TracePointSound(const model::FunctionSet& set, model::Function which, double x);

// The synthesiser's samples as a host takes them.
platform::StereoSamples ForHost(sound::StereoSound sound);

}  // namespace plot

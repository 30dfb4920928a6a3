/*
 * Turns plotted curves into sound by evaluating them across the x window and passing the values to
 * the synthesiser, either as whole curves or as one tone at a single x. Both use the set's y
 * limits as the value window, so a value is judged against the same range in each.
 */
#include "plot/plot_sound.hpp"

#include <utility>
#include <vector>

#include "model/evaluation.hpp"
#include "model/real48.hpp"

namespace plot {
namespace {

sound::ValueWindow ValueWindowOf(const model::FunctionSet& set) {
    return {model::ToDouble(set.yMin), model::ToDouble(set.yMax)};
}

}  // namespace

sound::StereoSound PlotSound(const model::FunctionSet& set,
                             std::span<const model::Function> drawn) {
    const double xMin = model::ToDouble(set.xMin), xMax = model::ToDouble(set.xMax);
    std::vector<sound::CurveValues> curves;
    for (const model::Function which : drawn) {
        const model::PreparedCurve curve = model::PrepareCurve(set, which);
        sound::CurveValues values;
        values.reserve(kSoundValuesPerCurve);
        // Dividing by one less than the count puts the first value on xMin and the last, k = 2047,
        // on xMax.
        for (int k = 0; k < kSoundValuesPerCurve; ++k) {
            // Six-byte x, as the curves are drawn at.
            const double x = model::NearestSixByte(xMin +
                                                   (xMax - xMin) * k / (kSoundValuesPerCurve - 1));
            values.push_back(model::EvaluateCurve(x, curve));
        }
        curves.push_back(std::move(values));
    }
    return sound::CurvesSound(curves, ValueWindowOf(set));
}

sound::StereoSound TracePointSound(const model::FunctionSet& set, model::Function which, double x) {
    const double xMin = model::ToDouble(set.xMin), xMax = model::ToDouble(set.xMax);
    // Position as a fraction of the window: x = 5 between -10 and 10 gives 0.75. An empty or
    // reversed window would divide badly, so it takes the middle.
    const double across = xMax > xMin ? (x - xMin) / (xMax - xMin) : 0.5;
    const model::Value value = which == model::Function::H ? model::EvaluateH(x, set)
                                                           : model::EvaluateFunction(x, set, which);
    return sound::PointTone(value, ValueWindowOf(set), across);
}

platform::StereoSamples ForHost(sound::StereoSound sound) {
    return {std::move(sound.samples), sound.rate};
}

}  // namespace plot

// The cost of one value: each form of F, and H by each combination of the
// standard F and G, over the x a plot of the standard range samples. The
// Curve ones read the set once, as a trace does; the others at every x.
// CurveOfStandard is plot N's F, G and H.
#include <benchmark/benchmark.h>

#include "bench_support.hpp"
#include "model/evaluation.hpp"

namespace {

void ReportPerSample(benchmark::State& state) {
    state.counters["per_sample"] = benchmark::Counter(
        bench::kSweep, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void EvaluateFormOfF(benchmark::State& state) {
    const model::FunctionSet set = bench::SetOfForm(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (int i = 0; i < bench::kSweep; ++i) {
            benchmark::DoNotOptimize(
                model::EvaluateFunction(bench::SweepX(i), set, model::Function::F));
        }
    }
    ReportPerSample(state);
}
BENCHMARK(EvaluateFormOfF)->ArgName("form")->DenseRange(1, 5);

void EvaluateHOfStandard(benchmark::State& state) {
    model::FunctionSet set = bench::StandardSet(1001);
    set.hCombination = static_cast<std::int16_t>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < bench::kSweep; ++i) {
            benchmark::DoNotOptimize(model::EvaluateH(bench::SweepX(i), set));
        }
    }
    ReportPerSample(state);
}
BENCHMARK(EvaluateHOfStandard)->ArgName("combination")->DenseRange(1, 8);

void CurveFormOfF(benchmark::State& state) {
    const model::FunctionSet set = bench::SetOfForm(static_cast<int>(state.range(0)));
    const model::PreparedCurve curve = model::PrepareCurve(set, model::Function::F);
    for (auto _ : state) {
        for (int i = 0; i < bench::kSweep; ++i) {
            benchmark::DoNotOptimize(model::EvaluateCurve(bench::SweepX(i), curve));
        }
    }
    ReportPerSample(state);
}
BENCHMARK(CurveFormOfF)->ArgName("form")->DenseRange(1, 5);

void CurveHOfStandard(benchmark::State& state) {
    model::FunctionSet set = bench::StandardSet(1001);
    set.hCombination = static_cast<std::int16_t>(state.range(0));
    const model::PreparedCurve curve = model::PrepareCurve(set, model::Function::H);
    for (auto _ : state) {
        for (int i = 0; i < bench::kSweep; ++i) {
            benchmark::DoNotOptimize(model::EvaluateCurve(bench::SweepX(i), curve));
        }
    }
    ReportPerSample(state);
}
BENCHMARK(CurveHOfStandard)->ArgName("combination")->DenseRange(1, 8);

// Plot N's three curves: F (0), G (1) and H = F + G (2) of the standard set.
void CurveOfStandard(benchmark::State& state) {
    const model::Function which = static_cast<model::Function>(state.range(0));
    const model::PreparedCurve curve = model::PrepareCurve(bench::StandardSet(1001), which);
    for (auto _ : state) {
        for (int i = 0; i < bench::kSweep; ++i) {
            benchmark::DoNotOptimize(model::EvaluateCurve(bench::SweepX(i), curve));
        }
    }
    ReportPerSample(state);
}
BENCHMARK(CurveOfStandard)->ArgName("function")->DenseRange(0, 2);

}  // namespace

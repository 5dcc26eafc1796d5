// Curve evaluation over 1,000,000 samples of a sweep across the curve; the "ns_per_sample" counter
// is the time of one value.
#include <benchmark/benchmark.h>

#include "engine/curves/msimpleinterpolators.h"
#include "engine/curves/mspline.h"
#include "engine/curves/mwaveinterpolators.h"
#include "frame/base/fref.h"

namespace {

constexpr int kSamples = 1000000;

template <class T>
void evaluate(benchmark::State& state)
{
    const int points = int(state.range(0));
    FRef<T> curve = FRef<T>::adopt(new T);
    for (int i = 0; i < points; ++i)
        curve->addPoint(MPoint(double(i) / (points - 1), (i * 7919 % 101) / 100.0));
    curve->recalculate();
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kSamples; ++i)
            sum += curve->getValue(double(i) / kSamples);
        benchmark::DoNotOptimize(sum);
    }
    // Rate inverted: seconds over (samples / 1e9) is nanoseconds per sample.
    state.counters["ns_per_sample"] = benchmark::Counter(double(kSamples) * double(state.iterations()) / 1e9,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(evaluate<MLinearInterpolator>)->Arg(2)->Arg(64)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(evaluate<MStepInterpolator>)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(evaluate<MSpline>)->Arg(3)->Arg(64)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(evaluate<MFramedSpline>)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(evaluate<MPowerInterpolator>)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(evaluate<MSineInterpolator>)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(evaluate<MTriangleInterpolator>)->Arg(2)->Unit(benchmark::kMillisecond);

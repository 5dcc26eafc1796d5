// Tempo conversion over a map of 10,000 tempo events (jumps and ramps), against a plain
// std::lower_bound over a sorted vector of the same size as the floor of what a seek can cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mtempoevent.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtempotracknode.h"
#include "frame/base/fref.h"

namespace {

constexpr int kEvents = 10000;
constexpr double kSpacing = 480.0;

MTempoTrackEvent* makeLargeMap()
{
    auto* track = new MTempoTrackEvent(120.0f);
    FRef<MAccessor> writer = FRef<MAccessor>::adopt(track->getTempoNode()->createAccessor(MAccessor::kWriteUnlocked));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> tempo(60.0f, 200.0f);
    for (int i = 1; i < kEvents; ++i)
        writer->insert(new MTempoEvent(i * kSpacing, tempo(random), i % 2));
    return track;
}

std::vector<double> queries(double end)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> at(0.0, end);
    std::vector<double> result(4096);
    for (double& q : result)
        q = at(random);
    return result;
}

void BM_MusicalToSeconds(benchmark::State& state)
{
    FRef<MTempoTrackEvent> track = FRef<MTempoTrackEvent>::adopt(makeLargeMap());
    MTempoTrackEvent::Interface& tempo = track->getInterface();
    const std::vector<double> ticks = queries(kEvents * kSpacing);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(tempo.musicalToSeconds(ticks[i++ & 4095]));
}
BENCHMARK(BM_MusicalToSeconds);

void BM_SecondsToMusical(benchmark::State& state)
{
    FRef<MTempoTrackEvent> track = FRef<MTempoTrackEvent>::adopt(makeLargeMap());
    MTempoTrackEvent::Interface& tempo = track->getInterface();
    const std::vector<double> seconds = queries(tempo.musicalToSeconds(kEvents * kSpacing));
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(tempo.secondsToMusical(seconds[i++ & 4095]));
}
BENCHMARK(BM_SecondsToMusical);

// One snapshot held by the caller for a batch of conversions: the seek and the formula alone.
void BM_MusicalToSecondsOnSnapshot(benchmark::State& state)
{
    FRef<MTempoTrackEvent> track = FRef<MTempoTrackEvent>::adopt(makeLargeMap());
    const std::shared_ptr<const MTempoMap> map = track->getMap();
    const std::vector<double> ticks = queries(kEvents * kSpacing);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(map->musicalToSeconds(ticks[i++ & 4095]));
}
BENCHMARK(BM_MusicalToSecondsOnSnapshot);

void BM_LowerBoundOnSortedVector(benchmark::State& state)
{
    std::vector<double> positions(kEvents);
    for (int i = 0; i < kEvents; ++i)
        positions[size_t(i)] = i * kSpacing;
    const std::vector<double> ticks = queries(kEvents * kSpacing);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(std::lower_bound(positions.begin(), positions.end(), ticks[i++ & 4095]));
}
BENCHMARK(BM_LowerBoundOnSortedVector);

} // namespace

// The track mixer's merged channel list: rebuilt from an audio mixer and a MIDI mixer of 128
// channels each, beside std::stable_sort of the same channel pointers by channel ID.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "devices/pmidichannel.h"
#include "devices/pmidimixerdevice.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "trackmixer/ptrackmixerdevice.h"
#include "zrtmixer/zrtchannel.h"
#include "zrtmixer/zrtmixerdevice.h"

namespace {

constexpr int32_t kPerMixer = 128;

// Two mixers whose channels carry shuffled IDs (some equal), attached to a track mixer.
struct Mixers {
    Mixers()
    {
        std::mt19937 random(7);
        std::uniform_int_distribution<int32_t> ids(0, 200);
        for (int32_t i = 0; i < kPerMixer; ++i) {
            auto* channel = new ZRTChannel("Audio");
            channel->setChannelId(ids(random));
            (void)audio->addChannel(channel);
            auto* midiChannel = new PMidiChannel("MIDI");
            midiChannel->setChannelId(ids(random));
            (void)midi->addChannel(midiChannel);
        }
        (void)track->attachDevice(audio.get());
        (void)track->attachDevice(midi.get());
        FDependencies::flushDeferred();
    }
    ~Mixers()
    {
        (void)track->detachDevice(audio.get());
        (void)track->detachDevice(midi.get());
    }

    FRef<ZRTMixerDevice> audio = fAdopt(new ZRTMixerDevice("Audio Mixer"));
    FRef<PMidiMixerDevice> midi = fAdopt(new PMidiMixerDevice("MIDI Mixer"));
    FRef<PTrackMixerDevice> track = fAdopt(new PTrackMixerDevice);
};

void BM_RebuildMergedList(benchmark::State& state)
{
    Mixers mixers;
    for (auto _ : state) {
        mixers.track->rebuildChannels();
        benchmark::DoNotOptimize(mixers.track->getChannelCount());
    }
    FDependencies::flushDeferred();
    state.SetItemsProcessed(state.iterations() * 2 * kPerMixer);
}
BENCHMARK(BM_RebuildMergedList);

void BM_StableSortById(benchmark::State& state)
{
    Mixers mixers;
    std::vector<PChannel*> arrived;
    for (PMixerDevice* device : {static_cast<PMixerDevice*>(mixers.audio.get()), static_cast<PMixerDevice*>(mixers.midi.get())})
        for (int32_t i = 0; i < device->getChannelCount(); ++i)
            arrived.push_back(device->getChannel(i));
    for (auto _ : state) {
        std::vector<PChannel*> sorted = arrived;
        std::stable_sort(sorted.begin(), sorted.end(), [](const PChannel* a, const PChannel* b) {
            return uint32_t(a->getChannelId()) < uint32_t(b->getChannelId());
        });
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(state.iterations() * 2 * kPerMixer);
}
BENCHMARK(BM_StableSortById);

} // namespace

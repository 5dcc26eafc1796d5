// The mixer window's row: one new channel announced to a window of 256 strips, against building the
// whole row of 256 strips once (the goal: the announcement costs at most a tenth of the build).
#include <benchmark/benchmark.h>

#include <string>

#include "devices/pmixerchannel.h"
#include "devices/pmixerdevice.h"
#include "devices/ui/pchannelview.h"
#include "devices/ui/pmixerwindow.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/skinned/uslider.h"

namespace {

constexpr int32_t kChannels = 256;

// A channel whose strip is a number label over a fader, as a skin would build it.
class BenchChannel : public PMixerChannel {
public:
    explicit BenchChannel(int32_t id) : PMixerChannel(("Channel " + std::to_string(id)).c_str(), nullptr, id)
    {
        setChannelId(id);
    }
    CmObject* createEditor(int32_t kind) override
    {
        if (kind != PChannelStrip::kStripKind)
            return nullptr;
        auto* strip = new PChannelStrip(URect(0, 0, 64, 250), "Strip", this);
        strip->addView(new ULabel(URect(2, 2, 62, 18), "0", 0, 0));
        strip->addView(new USlider(URect(23, 66, 41, 242), USlider::kVertical, 0, 0, 127));
        return strip;
    }
};

PMixerDevice* makeDevice()
{
    auto* device = new PMixerDevice("Bench Mixer");
    for (int32_t i = 0; i < kChannels; ++i)
        device->addChannel(new BenchChannel(i * 2));
    FDependencies::flushDeferred();
    return device;
}

void BuildTheWholeRow(benchmark::State& state)
{
    FRef<PMixerDevice> device = fAdopt(makeDevice());
    for (auto _ : state) {
        auto* window = new PMixerWindow(URect(0, 0, 1200, 300), 0, device.get());
        window->update(device.get(), 1);
        benchmark::DoNotOptimize(window->countStrips());
        state.PauseTiming();
        window->release();
        state.ResumeTiming();
    }
}
BENCHMARK(BuildTheWholeRow)->Unit(benchmark::kMillisecond);

void AnnounceOneNewChannel(benchmark::State& state)
{
    FRef<PMixerDevice> device = fAdopt(makeDevice());
    auto* window = new PMixerWindow(URect(0, 0, 1200, 300), 0, device.get());
    window->update(device.get(), 1);
    for (auto _ : state) {
        state.PauseTiming();
        // Between two of the present numbers, so that the strip goes into the middle of the row.
        auto* added = new BenchChannel(kChannels + 1);
        device->insertChannelSorted(added);
        state.ResumeTiming();
        window->update(device.get(), 1);
        benchmark::DoNotOptimize(window->countStrips());
        state.PauseTiming();
        (void)device->removeChannel(added);
        FDependencies::flushDeferred();
        state.ResumeTiming();
    }
    window->release();
}
BENCHMARK(AnnounceOneNewChannel)->Unit(benchmark::kMillisecond);

} // namespace

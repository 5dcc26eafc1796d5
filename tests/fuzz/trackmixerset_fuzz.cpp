// Fuzz target: the track mixer's saved view settings read into its attribute set, then the node
// references resolved against a studio with an audio mixer and a MIDI mixer, and the set written
// again.
#include "fuzzsupport.h"

#include <cstdlib>

#include "devices/pmidichannel.h"
#include "devices/pmidimixerdevice.h"
#include "devices/pstudio.h"
#include "devices/pstudiosetup.h"
#include "frame/base/fdependencies.h"
#include "trackmixer/ptrackmixerattributesset.h"
#include "trackmixer/ptrackmixerdevice.h"
#include "zrtmixer/zrtchannel.h"
#include "zrtmixer/zrtmixerdevice.h"

namespace {

PTrackMixerDevice& activeTrackMixer()
{
    static PTrackMixerDevice* track = [] {
        PStudio& studio = PStudio::getInstance();
        auto* audio = new ZRTMixerDevice("Audio Mixer");
        auto* midi = new PMidiMixerDevice("Midi Mixer");
        for (int32_t i = 0; i < 3; ++i) {
            auto* channel = new ZRTChannel(("Audio " + std::to_string(i)).c_str());
            channel->setChannelId(2 * i);
            (void)audio->addChannel(channel);
            auto* midiChannel = new PMidiChannel(("MIDI " + std::to_string(i)).c_str());
            midiChannel->setChannelId(2 * i + 1);
            (void)midi->addChannel(midiChannel);
        }
        auto* made = new PTrackMixerDevice;
        (void)studio.addDevice(audio, 0);
        (void)studio.addDevice(midi, 0);
        (void)studio.addDevice(made, PDeviceDescription::kProjectDevice);
        (void)studio.activate();
        // The studio closes before the program's other lists go at exit.
        std::atexit([] {
            (void)PStudio::getInstance().deactivate();
            (void)PStudio::getInstance().removeAll();
        });
        audio->changed(1);
        midi->changed(1);
        FDependencies::flushDeferred();
        return made;
    }();
    return *track;
}

} // namespace

void fuzz::makeSeeds()
{
    PTrackMixerDevice& track = activeTrackMixer();
    PTrackMixerAttributesSet* set = track.getAttributesSet(0);
    set->setInt(&track, trackmixerkeys::kDisplayFilter, 19);
    set->setInt(&track, trackmixerkeys::kScroll, 80);
    set->setInt(&track, trackmixerkeys::kMaster, 1);
    for (int32_t i = 0; i < track.getChannelCount(); ++i) {
        set->setInt(track.getChannel(i), trackmixerkeys::kView, i % 2);
        set->setInt(track.getChannel(i), trackmixerkeys::kHide, i == 2 ? 1 : 0);
    }
    for (int16_t order : {int16_t(0), int16_t(1)}) {
        FMemoryStream stream;
        stream.swapBytes = order;
        {
            FObjectArchive writer(&stream, true);
            (void)set->writeTo(writer);
        }
        addSeed(order ? "big-endian" : "little-endian", stream);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PTrackMixerDevice& track = activeTrackMixer();
    FRef<PTrackMixerAttributesSet> set = fAdopt(new PTrackMixerAttributesSet(&track));
    FMemoryStream stream(data, int64_t(size));
    {
        FObjectArchive reader(&stream, false);
        (void)set->readFrom(reader);
    }
    if (stream.swapBytes != 0)
        __builtin_trap(); // the stream's byte order is given back
    set->resolveNodes();
    for (int32_t i = 0; i < track.getChannelCount(); ++i)
        (void)PTrackMixerAttributesSet::getInt(set->findTable(track.getChannel(i), false), trackmixerkeys::kView, 0);
    FMemoryStream again;
    FObjectArchive writer(&again, true);
    (void)set->writeTo(writer);
    return 0;
}

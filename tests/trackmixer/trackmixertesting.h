// The track mixer's tests: a studio with an audio mixer and a MIDI mixer whose channels carry IDs,
// and the track mixer attached to both.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/pmidichannel.h"
#include "devices/pmidimixerdevice.h"
#include "devices/pstudio.h"
#include "devices/pstudiosetup.h"
#include "frame/base/fdependencies.h"
#include "trackmixer/ptrackmixerdevice.h"
#include "zrtmixer/zrtchannel.h"
#include "zrtmixer/zrtmixerdevice.h"

namespace trackmixertest {

// Leaves the studio empty and inactive after the test (its devices released).
struct StudioReset {
    ~StudioReset()
    {
        PStudio& studio = PStudio::getInstance();
        (void)studio.deactivate();
        (void)studio.removeAll();
        FDependencies::flushDeferred();
    }
};

class TrackMixerStudio {
public:
    TrackMixerStudio()
    {
        audio = new ZRTMixerDevice("Audio Mixer");
        midi = new PMidiMixerDevice("Midi Mixer");
        track = new PTrackMixerDevice;
        PStudio& studio = PStudio::getInstance();
        (void)studio.addDevice(audio, PDeviceDescription::kHiddenInSetup);
        (void)studio.addDevice(midi, PDeviceDescription::kHiddenInSetup);
        (void)studio.addDevice(track, PDeviceDescription::kFixed | PDeviceDescription::kProjectDevice |
                                          PDeviceDescription::kHiddenInSetup);
    }

    // kind: 1 disk, 2 group, 4 instrument, 8 ReWire.
    ZRTChannel* addAudio(const char* name, int32_t id, int32_t kind = 1)
    {
        auto* channel = new ZRTChannel(name);
        channel->setKind(kind);
        channel->setChannelId(id);
        (void)audio->addChannel(channel);
        return channel;
    }
    PMidiChannel* addMidi(const char* name, int32_t id)
    {
        auto* channel = new PMidiChannel(name);
        channel->setChannelId(id);
        (void)midi->addChannel(channel);
        return channel;
    }
    // Opens the studio (the track mixer attaches the two mixers) and lets their notices arrive.
    void activate()
    {
        (void)PStudio::getInstance().activate();
        settle();
    }
    void settle()
    {
        audio->changed(1);
        midi->changed(1);
        FDependencies::flushDeferred();
    }
    std::vector<std::string> mergedNames()
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < track->getChannelCount(); ++i)
            names.emplace_back(track->getChannel(i)->getName().getText());
        return names;
    }

    StudioReset reset;
    ZRTMixerDevice* audio;
    PMidiMixerDevice* midi;
    PTrackMixerDevice* track;
};

} // namespace trackmixertest

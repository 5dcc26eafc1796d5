// PMidiMixerDevice: the program's MIDI mixer, the device that holds the MIDI channels.
#pragma once

#include "devices/pmixerdevice.h"

// Reference-counted; the first one made is the program's MIDI mixer until it dies. Main thread.
class PMidiMixerDevice : public PMixerDevice {
    OX_CLASS(PMidiMixerDevice, PMixerDevice)
public:
    // The name the MIDI channels look their mixer up by (PMidiChannel::kMixerDeviceName).
    explicit PMidiMixerDevice(const char* name = "Midi Mixer");
    PMidiMixerDevice(const PMidiMixerDevice& other) : PMixerDevice(other) {}
    ~PMidiMixerDevice() override;

    // The program's MIDI mixer; none before it is made.
    static PMidiMixerDevice* getInstance();

    // An open settings window of the channel that was selected shows the newly selected one.
    void selectChannel(PMixerChannel* channel) override;
};

// ZRTMixerDevice: the program's one mixer device, as far as the engine model asks about it.
#pragma once

#include "devices/pdevice.h"

// Reference-counted; made once at start-up and registered with the studio, which holds it. The
// first one made is the program's mixer until it dies. Main thread.
class ZRTMixerDevice : public PDevice {
    OX_CLASS(ZRTMixerDevice, PDevice)
public:
    explicit ZRTMixerDevice(const char* name = "Mixer");
    ZRTMixerDevice(const ZRTMixerDevice& other);
    ~ZRTMixerDevice() override;

    // The program's mixer device; none before it is made.
    static ZRTMixerDevice* getInstance();
};

// The mixer device: the one instance the program makes.
#include "zrtmixer/zrtmixerdevice.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(ZRTMixerDevice, 0)

namespace {

ZRTMixerDevice* gInstance = nullptr; // not counted: the studio holds it

} // namespace

ZRTMixerDevice::ZRTMixerDevice(const char* name) : PMixerDevice(name)
{
    if (!gInstance)
        gInstance = this;
}

// A copy is never the program's mixer.
ZRTMixerDevice::ZRTMixerDevice(const ZRTMixerDevice& other)
    : PMixerDevice(other), panLaw_(other.panLaw_), alternativeCentre_(other.alternativeCentre_)
{
}

ZRTMixerDevice::~ZRTMixerDevice()
{
    if (gInstance == this)
        gInstance = nullptr;
}

ZRTMixerDevice* ZRTMixerDevice::getInstance() { return gInstance; }

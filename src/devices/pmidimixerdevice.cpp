// The MIDI mixer device: the one instance the program makes.
#include "devices/pmidimixerdevice.h"

#include "devices/pmixerchannel.h"
#include "devices/pstudio.h"
#include "devices/pstudiosetup.h"
#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/base/fmessage.h"

OX_REGISTER_CLASS(PMidiMixerDevice, 0)

namespace {

PMidiMixerDevice* gInstance = nullptr; // not counted: the studio holds it

// The program's MIDI mixer is one of the studio's devices, not offered in the setup.
bool registerMidiMixer()
{
    PStudio::getInstance().addDevice(new PMidiMixerDevice,
                                     PDeviceDescription::kHiddenInSetup | PDeviceDescription::kNotInSetup);
    return true;
}

const FInitializer gMidiMixerInit(&registerMidiMixer, "PMidiMixerDevice");

} // namespace

PMidiMixerDevice::PMidiMixerDevice(const char* name) : PMixerDevice(name)
{
    if (!gInstance)
        gInstance = this;
}

PMidiMixerDevice::~PMidiMixerDevice()
{
    if (gInstance == this)
        gInstance = nullptr;
}

PMidiMixerDevice* PMidiMixerDevice::getInstance() { return gInstance; }

void PMidiMixerDevice::selectChannel(PMixerChannel* channel)
{
    PMixerChannel* before = getSelectedChannel(0);
    PMixerDevice::selectChannel(channel);
    CmObject* window = before && before != channel ? before->getEditorWindow() : nullptr;
    if (!window || !channel || channel->getEditorWindow())
        return;
    FMessage show("Show Channel");
    (void)show.setObject("Channel", channel, false);
    (void)window->handleMessage(show);
}

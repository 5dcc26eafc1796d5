// The mixer device's side of its windows: the count of shown master strips and the settings
// commands.
#include "zrtmixer/zrtmixerdevice.h"

#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"

void ZRTMixerDevice::setMasterMetersShown(bool shown)
{
    masterMetersShown_ += shown ? 1 : -1;
    if (masterMetersShown_ < 0)
        masterMetersShown_ = 0;
}

// Saving and loading mixer settings files comes with the mixer's channel settings; until then the
// commands change nothing.
void ZRTMixerDevice::runSettingsCommand(int32_t) {}

int32_t ZRTMixerDevice::handleMessage(FMessage& message)
{
    if (message.isId(FMessageId::kMenuItem)) {
        const int32_t tag = message.getInt("Tag");
        if (tag == kMeterFastTag || tag == kMeterHoldTag) {
            setParameterValue(tag, getParameterValue(tag) > 0 ? 0 : 1);
            return 1;
        }
    }
    return PMixerDevice::handleMessage(message);
}

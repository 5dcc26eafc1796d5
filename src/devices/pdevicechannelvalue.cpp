// The selected-channel value of a device.
#include "devices/pdevicechannelvalue.h"

#include "devices/pchannel.h"
#include "devices/pdevice.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PDeviceChannelValue, 0)

int32_t PDeviceChannelValue::getMax() const
{
    const int32_t count = device_ ? device_->getChannelCount() : 0;
    return count > 0 ? count - 1 : 0;
}

void PDeviceChannelValue::getText(CmCString& out) const
{
    PChannel* channel = device_ ? device_->getChannel(value_) : nullptr;
    if (channel)
        out.assign(channel->getName());
}

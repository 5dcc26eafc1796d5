// Device nodes, channels and devices: the base answers of the device tree.
#include "devices/pdevice.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PDeviceNode, 0)
OX_REGISTER_CLASS(PChannel, 0)
OX_REGISTER_CLASS(PDevice, 0)

CmObject* PDeviceNode::getParameter(int32_t) { return nullptr; }
void PDeviceNode::portsChanged() {}

PPort* PChannel::getInput() { return nullptr; }
PPort* PChannel::getOutput() { return nullptr; }

// A copy has no channels: they belong to the device they were made for.
PDevice::PDevice(const PDevice& other) : PDeviceNode(other) {}

PDevice::~PDevice()
{
    for (PChannel* channel : channels_)
        channel->release();
}

PChannel* PDevice::createTrackChannel(int32_t, int32_t) { return nullptr; }

bool PDevice::releaseTrackChannel(PChannel* channel)
{
    if (channel)
        channel->release();
    return true;
}

PChannel* PDevice::findChannelById(int32_t id)
{
    for (PChannel* channel : channels_)
        if (channel->getChannelId() == id)
            return channel;
    return nullptr;
}

PPort* PDevice::findPort(const char*) { return nullptr; }

// PChannel: a channel of a device (a mixer strip, a bus): a device node under the device's
// "Channels" node, with a channel number, its ports and its solo and mute state.
#pragma once

#include <cstdint>

#include "devices/pdevicenode.h"

class PPort;
class PSoloMuteState;

// Reference-counted; the device's "Channels" node holds it (a channel made for a track is held by
// the track until the device takes it back). Main thread.
class PChannel : public PDeviceNode {
    OX_CLASS(PChannel, PDeviceNode)
public:
    PChannel() : PDeviceNode("Noname", nullptr) {}
    explicit PChannel(const char* name, FNode* parent = nullptr) : PDeviceNode(name, parent) {}
    PChannel(const PChannel& other) = default;

    virtual PPort* getInput();
    virtual PPort* getOutput();
    // The channel's solo and mute state; none for a channel without one.
    virtual PSoloMuteState* getSoloMuteState() { return nullptr; }
    // The channel number: the order of channels in mixers.
    virtual void setChannelId(int32_t id) { channelId_ = id; }
    int32_t getChannelId() const { return channelId_; }

private:
    int32_t channelId_ = 0;
};

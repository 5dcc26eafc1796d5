// The device-tree nodes of a MIDI interface: PMidiPortNode per port, with a PMidiChannelNode for
// each of the 16 MIDI channels, and PMidiParameterNode, a node that follows its interface's
// activation.
#pragma once

#include <cstdint>

#include "devices/pdevicenode.h"

class PPort;

// A child of its interface; names the port by its system name.
class PMidiPortNode : public PDeviceNode {
    OX_CLASS(PMidiPortNode, PDeviceNode)
public:
    PMidiPortNode() = default;
    // Adds the 16 channel nodes.
    PMidiPortNode(PDeviceNode* interface, PPort* port);
    PMidiPortNode(const PMidiPortNode& other) = default;

    // Same system name, same owner and same direction.
    bool belongsTo(const PPort* port) const;
    PPort* getPort() const { return port_; }

private:
    PPort* port_ = nullptr; // not retained: the interface removes the node with the port
};

class PMidiChannelNode : public PDeviceNode {
    OX_CLASS(PMidiChannelNode, PDeviceNode)
public:
    PMidiChannelNode() = default;
    PMidiChannelNode(int32_t channel, FNode* parent);
    PMidiChannelNode(const PMidiChannelNode& other) = default;

    int32_t getChannel() const { return channel_; }

private:
    int32_t channel_ = 0;
};

// Told when its interface is activated and deactivated.
class PMidiParameterNode : public PDeviceNode {
    OX_CLASS(PMidiParameterNode, PDeviceNode)
public:
    PMidiParameterNode() = default;
    PMidiParameterNode(const PMidiParameterNode& other) = default;

    virtual void activate() {}
    virtual void deactivate() {}
};

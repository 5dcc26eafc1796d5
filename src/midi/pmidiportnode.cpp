// The port and channel nodes of a MIDI interface's device tree.
#include "midi/pmidiportnode.h"

#include <string>

#include "devices/pport.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PMidiPortNode, 0)
OX_REGISTER_CLASS(PMidiChannelNode, 0)
OX_REGISTER_CLASS(PMidiParameterNode, 0)

PMidiPortNode::PMidiPortNode(PDeviceNode* interface, PPort* port)
    : PDeviceNode(port ? port->getName().getText() : "", interface), port_(port)
{
    for (int32_t channel = 0; channel < 16; ++channel) {
        auto* node = new PMidiChannelNode(channel, this);
        if (!addChild(node))
            node->release();
    }
}

bool PMidiPortNode::belongsTo(const PPort* port) const
{
    return port && port_ && port->getName().compare(port_->getName()) == 0 && port->getOwner() == port_->getOwner() &&
           port->isInput() == port_->isInput();
}

PMidiChannelNode::PMidiChannelNode(int32_t channel, FNode* parent)
    : PDeviceNode(("Channel " + std::to_string(channel + 1)).c_str(), parent), channel_(channel)
{
}

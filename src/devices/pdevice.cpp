// PDevice: channels under "Channels", ports owned and driven as a group, the broadcast to the
// ports, and the studio's hooks.
#include "devices/pdevice.h"

#include <algorithm>
#include <cstring>

#include "devices/pport.h"
#include "devices/psendguard.h"
#include "devices/pstudio.h"
#include "frame/base/cmstring.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"

OX_REGISTER_CLASS(PDevice, 0)

namespace {
constexpr const char* kChannelsNode = "Channels";

// By model name first (the name the port was made with), then by the name shown.
PPort* findPort(const std::vector<PPort*>& ports, const char* name)
{
    if (!name)
        return nullptr;
    for (PPort* port : ports)
        if (std::strcmp(port->getName().getText(), name) == 0)
            return port;
    for (PPort* port : ports)
        if (std::strcmp(port->getPortName().getText(), name) == 0)
            return port;
    return nullptr;
}

PPort* portAt(const std::vector<PPort*>& ports, int32_t index)
{
    return index >= 0 && index < int32_t(ports.size()) ? ports[size_t(index)] : nullptr;
}

bool takePort(std::vector<PPort*>& ports, PPort* port)
{
    auto found = std::find(ports.begin(), ports.end(), port);
    if (found == ports.end())
        return false;
    ports.erase(found);
    // Its peers must not keep a port that goes.
    (void)port->disconnectAll();
    port->release();
    return true;
}
} // namespace

PDevice::PDevice(const char* name) : PDeviceNode(name, nullptr), className_(name) {}

PDevice::PDevice(const PDevice& other) : PDeviceNode(other), className_(other.className_)
{
    // The node copy took the children along; the channels belong to the device they were made for.
    while (countChildren() > 0)
        if (FNode* child = getChild(0); FNode::removeChild(child))
            child->release();
}

PDevice::~PDevice()
{
    disconnectPorts();
    PStudio& studio = PStudio::getInstance();
    for (PPort* port : inputs_)
        studio.unregisterPort(port);
    for (PPort* port : outputs_)
        studio.unregisterPort(port);
    if (channels_ && countChildren() > 0) {
        PDeviceNode* channels = channels_;
        if (removeChild(channels))
            channels->release();
    }
    for (PPort* port : outputs_)
        port->release();
    for (PPort* port : inputs_)
        port->release();
}

void PDevice::disconnectPorts()
{
    for (const std::vector<PPort*>* ports : {&inputs_, &outputs_})
        for (PPort* port : *ports)
            if (port->countConnections() > 0)
                (void)port->disconnectAll();
    psend::synchronize();
}

int32_t PDevice::handleMessage(FMessage& message)
{
    if (!message.isName("Broadcast"))
        return 0;
    auto* text = fCast<CmString>(message.getObject("Message"));
    if (!text)
        return 1;
    FMessage broadcast(text->getText());
    for (PPort* port : std::vector<PPort*>(inputs_))
        (void)port->handleMessage(broadcast);
    for (PPort* port : std::vector<PPort*>(outputs_))
        (void)port->handleMessage(broadcast);
    return 1;
}

bool PDevice::removeChild(FNode* child)
{
    if (child && child == channels_)
        channels_ = nullptr;
    return PDeviceNode::removeChild(child);
}

CmObject* PDevice::createEditor(int32_t) { return nullptr; }

// ---- Ports ----

bool PDevice::openPorts()
{
    for (PPort* port : outputs_)
        (void)port->open();
    for (PPort* port : inputs_)
        (void)port->open();
    return true;
}

bool PDevice::closePorts()
{
    for (PPort* port : outputs_)
        (void)port->close();
    for (PPort* port : inputs_)
        (void)port->close();
    return true;
}

bool PDevice::reopenPorts()
{
    (void)closePorts();
    (void)openPorts();
    portsChanged();
    return true;
}

bool PDevice::suspend(bool) { return true; }
bool PDevice::resume(bool) { return true; }

int32_t PDevice::getInputCount() { return int32_t(inputs_.size()); }
PPort* PDevice::findInput(const char* name) { return findPort(inputs_, name); }
PPort* PDevice::getInput(int32_t index) { return portAt(inputs_, index); }
int32_t PDevice::getOutputCount() { return int32_t(outputs_.size()); }
PPort* PDevice::findOutput(const char* name) { return findPort(outputs_, name); }
PPort* PDevice::getOutput(int32_t index) { return portAt(outputs_, index); }
UBitmap* PDevice::getIcon() { return nullptr; }
void PDevice::projectActivated() {}
void PDevice::storeSettings() {}

bool PDevice::addInput(PPort* port, bool registerPort)
{
    if (!port)
        return false;
    inputs_.push_back(port);
    if (registerPort)
        PStudio::getInstance().registerPort(port);
    return true;
}

bool PDevice::removeInput(PPort* port)
{
    if (!port || std::find(inputs_.begin(), inputs_.end(), port) == inputs_.end())
        return false;
    PStudio::getInstance().unregisterPort(port);
    return takePort(inputs_, port);
}

bool PDevice::addOutput(PPort* port, bool registerPort)
{
    if (!port)
        return false;
    outputs_.push_back(port);
    if (registerPort)
        PStudio::getInstance().registerPort(port);
    return true;
}

bool PDevice::removeOutput(PPort* port)
{
    if (!port || std::find(outputs_.begin(), outputs_.end(), port) == outputs_.end())
        return false;
    PStudio::getInstance().unregisterPort(port);
    return takePort(outputs_, port);
}

// ---- Channels ----

int32_t PDevice::getChannelCount() { return channels_ && countChildren() > 0 ? channels_->countChildren() : 0; }

PChannel* PDevice::getChannel(int32_t index)
{
    if (!channels_ || countChildren() == 0)
        return nullptr;
    return fCast<PChannel>(channels_->getChild(index));
}

int32_t PDevice::getChannelIndex(PChannel* channel)
{
    return channels_ && channel ? channels_->indexOfChild(channel) : -1;
}

bool PDevice::addChannel(PChannel* channel) { return insertChannel(channel, -1); }

bool PDevice::insertChannel(PChannel* channel, int32_t index)
{
    if (!channel)
        return false;
    if (!channels_) {
        auto* node = new PDeviceNode(kChannelsNode, this);
        if (!addChild(node)) {
            node->release();
            return false;
        }
        channels_ = node;
    }
    return channels_->insertChild(channel, index);
}

bool PDevice::removeChannel(PChannel* channel)
{
    if (!channels_ || countChildren() == 0 || !channel || !channels_->removeChild(channel))
        return false;
    channel->release(); // the node's reference; whoever retained the channel keeps it
    return true;
}

bool PDevice::removeChannelAt(int32_t index) { return removeChannel(getChannel(index)); }

PChannel* PDevice::createChannel(int32_t, int32_t) { return nullptr; }
bool PDevice::deleteChannel(PChannel*) { return true; }

PChannel* PDevice::findChannelById(int32_t id)
{
    for (int32_t i = 0; i < getChannelCount(); ++i)
        if (PChannel* channel = getChannel(i); channel && channel->getChannelId() == id)
            return channel;
    return nullptr;
}

PChannel* PDevice::createTrackChannel(int32_t, int32_t) { return nullptr; }

bool PDevice::releaseTrackChannel(PChannel* channel)
{
    if (channel)
        channel->release();
    return true;
}

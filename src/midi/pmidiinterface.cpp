// The MIDI interface: activation with the transport, the periodic pump, the port settings, the port
// nodes and the driver-level thru requests.
#include "midi/pmidiinterface.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdefaultentry.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fmessage.h"
#include "midi/pmidiportnode.h"
#include "midi/pmidisockets.h"
#include "transport/tgtransport.h"

OX_REGISTER_CLASS(PMidiInterface, 0)

namespace pmidi {

double clockNow()
{
    TGTransport* transport = TGTransport::get();
    if (transport && transport->getMode() == TTransportClient::kOffline)
        return transport->getClockTime();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace pmidi

namespace {

// A stored integer; a value of another type counts as none.
bool readFlags(FDefaults& section, const char* key, int32_t& value)
{
    if (const FDefaultEntry* entry = section.findEntry(key))
        if (entry->getType() != FDefaultEntry::kInt)
            return false;
    return section.findInt(key, &value);
}

// What the port settings' keys begin with, by the side of the port.
struct PortKeys {
    const char* name;
    const char* flags;
};
constexpr PortKeys kInputKeys{"In ", "In Flags "};
constexpr PortKeys kOutputKeys{"Out ", "Out Flags "};

void restorePort(FDefaults& section, PPort& port, const PortKeys& keys)
{
    const std::string system = port.getName().getText();
    if (const char* name = section.getString((keys.name + system).c_str()); name && *name)
        port.setPortName(name);
    int32_t flags = 0;
    if (readFlags(section, (keys.flags + system).c_str(), flags))
        port.setFlags((flags & 1) ? port.getFlags() | PPort::kHidden : port.getFlags() & ~uint32_t(PPort::kHidden));
}

void storePort(FDefaults& section, PPort& port, const PortKeys& keys)
{
    const std::string system = port.getName().getText();
    (void)section.setString((keys.name + system).c_str(), port.getPortName().getText());
    (void)section.setInt((keys.flags + system).c_str(), (port.getFlags() & PPort::kHidden) ? 1 : 0);
}

template <class Node>
void forEachChildOf(FNode& parent, void (*action)(Node&))
{
    for (int32_t i = 0; i < parent.countChildren(); ++i)
        if (auto* node = fCast<Node>(parent.getChild(i)))
            action(*node);
}

} // namespace

PMidiInterface::PMidiInterface(const char* name) : PDevice(name) {}

PMidiInterface::PMidiInterface(const PMidiInterface& other)
    : PDevice(other), TTransportClient(other), TransportTimeListener(other)
{
}

PMidiInterface::~PMidiInterface()
{
    if (active_)
        (void)PMidiInterface::closePorts();
}

bool PMidiInterface::openPorts()
{
    if (TGTransport* transport = TGTransport::get()) {
        (void)transport->addTransportClient(this);
        (void)setMode(transport->getMode());
        tickRecord_.store(transport->addClient(this, kTickId, kLookAhead / 4, 1, true), std::memory_order_release);
    }
    active_ = true;
    (void)PDevice::openPorts();
    restorePortSettings();
    forEachChildOf<PMidiParameterNode>(*this, [](PMidiParameterNode& node) { node.activate(); });
    return true;
}

bool PMidiInterface::closePorts()
{
    if (TGTransport* transport = TGTransport::get()) {
        (void)transport->removeClient(tickRecord_.exchange(nullptr, std::memory_order_acq_rel));
        (void)transport->removeTransportClient(this);
    }
    forEachChildOf<PMidiParameterNode>(*this, [](PMidiParameterNode& node) { node.deactivate(); });
    (void)PDevice::closePorts();
    active_ = false;
    return true;
}

void PMidiInterface::restorePortSettings()
{
    FDefaultPool* pool = FDefaultPool::get();
    FDefaults* section = pool ? pool->getSection(getName().getText(), 0, false) : nullptr;
    if (!section)
        return;
    for (int32_t i = 0; i < getInputCount(); ++i)
        restorePort(*section, *getInput(i), kInputKeys);
    for (int32_t i = 0; i < getOutputCount(); ++i)
        restorePort(*section, *getOutput(i), kOutputKeys);
}

void PMidiInterface::storeSettings()
{
    FDefaultPool* pool = FDefaultPool::get();
    FDefaults* section = pool ? pool->getSection(getName().getText(), 0, true) : nullptr;
    if (!section)
        return;
    for (int32_t i = 0; i < getInputCount(); ++i)
        storePort(*section, *getInput(i), kInputKeys);
    for (int32_t i = 0; i < getOutputCount(); ++i)
        storePort(*section, *getOutput(i), kOutputKeys);
}

// ---- Ports and their nodes ----

bool PMidiInterface::addPortNode(PPort* port)
{
    auto* node = new PMidiPortNode(this, port);
    if (addChild(node))
        return true;
    node->release();
    return false;
}

bool PMidiInterface::removePortNode(PPort* port)
{
    for (int32_t i = 0; i < countChildren(); ++i) {
        auto* node = fCast<PMidiPortNode>(getChild(i));
        if (node && node->getPort() == port) {
            if (!PDevice::removeChild(node))
                return false;
            node->release();
            return true;
        }
    }
    return false;
}

bool PMidiInterface::addInput(PPort* port, bool registerPort)
{
    return PDevice::addInput(port, registerPort) && addPortNode(port);
}

bool PMidiInterface::removeInput(PPort* port) { return port && removePortNode(port) && PDevice::removeInput(port); }

bool PMidiInterface::addOutput(PPort* port, bool registerPort)
{
    return PDevice::addOutput(port, registerPort) && addPortNode(port);
}

bool PMidiInterface::removeOutput(PPort* port) { return port && removePortNode(port) && PDevice::removeOutput(port); }

FNode* PMidiInterface::findPortNode(PPort* port, int32_t channel)
{
    if (!port)
        return nullptr;
    const bool wantChannel = channel >= 0 && channel <= 15;
    for (int32_t i = 0; i < countChildren(); ++i) {
        auto* node = fCast<PMidiPortNode>(getChild(i));
        if (!node || !node->belongsTo(port))
            continue;
        if (!wantChannel)
            return node;
        for (int32_t j = 0; j < node->countChildren(); ++j)
            if (auto* channelNode = fCast<PMidiChannelNode>(node->getChild(j)); channelNode && channelNode->getChannel() == channel)
                return channelNode;
    }
    return nullptr;
}

// ---- Messages ----

int32_t PMidiInterface::handleMessage(FMessage& message)
{
    const bool connect = message.isName("ConnectMidiThru");
    if (connect || message.isName("DisconnectMidiThru")) {
        auto* input = fCast<PMidiOutSocket>(message.getObject("Input"));
        auto* output = fCast<PMidiInSocket>(message.getObject("Output"));
        if (!input || !output)
            return 0;
        const int32_t source = message.getInt("SourceChannel");
        const int32_t destination = message.getInt("DestinationChannel");
        return (connect ? output->connectThru(input, source, destination)
                        : output->disconnectThru(input, source, destination))
                   ? 1
                   : 0;
    }
    return PDevice::handleMessage(message);
}

// ---- Transport ----

bool PMidiInterface::stop()
{
    for (int32_t i = 0; i < getInputCount(); ++i)
        if (auto* socket = fCast<PMidiOutSocket>(getInput(i)))
            socket->stopAll();
    return true;
}

double PMidiInterface::pumpAll(double until)
{
    double next = PMidiOutSocket::kNothingQueued;
    for (int32_t i = 0; i < getInputCount(); ++i)
        if (auto* socket = fCast<PMidiOutSocket>(getInput(i)); socket && socket->isSocketOpen())
            next = std::min(next, socket->pump(until));
    return next;
}

void PMidiInterface::onTransportTime(int32_t, double seconds)
{
    std::lock_guard<std::recursive_mutex> hold(tickLock_);
    // Offline the clock is stepped exactly: nothing is sent ahead of its time.
    (void)pumpAll(getMode() == kOffline ? seconds : seconds + kLookAhead);
}

void PMidiInterface::requestLivePumping()
{
    if (TransportClientRecord* record = tickRecord_.load(std::memory_order_acquire))
        if (TGTransport* transport = TGTransport::get())
            (void)transport->resetClient(record, kLivePeriod);
}

void PMidiInterface::requestNormalPumping()
{
    if (TransportClientRecord* record = tickRecord_.load(std::memory_order_acquire))
        if (TGTransport* transport = TGTransport::get())
            (void)transport->resetClient(record, kLookAhead / 4);
}

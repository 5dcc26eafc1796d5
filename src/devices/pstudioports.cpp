// The studio's port registry (the ports devices offer, looked up by direction, type and owner kind)
// and its connection records, resolved again whenever a port joins.
#include "devices/pstudio.h"

#include <algorithm>

#include "devices/pconnection.h"
#include "devices/pdevice.h"
#include "devices/pport.h"

namespace {

// The owner classes of each device kind bit.
struct KindClasses {
    int32_t bit;
    const char* classes[4];
};
constexpr KindClasses kKinds[] = {
    {0x01, {"ZRTReWireDevice", "PMidiInstrument", "ZrtGigDevice", "PMergedMidiInput"}},
    {0x02, {"PMidiInterface"}},
    {0x04, {"PMidiParameterDevice"}},
    {0x08, {"PDrumMapDevice"}},
    {0x10, {"ZRTSynthDevice"}},
    {0x20, {"ZRTLinkMidiDevice"}},
};
constexpr int32_t kDrumMapDevices = 0x08;

} // namespace

bool PStudio::registerPort(PPort* port)
{
    if (!port || containsPort(port))
        return false;
    ports_.push_back(port);
    port->setFlags(port->getFlags() | PPort::kRegistered);
    resolveConnectionsTo(port);
    notifyPortValues(kPortsChanged);
    return true;
}

bool PStudio::unregisterPort(PPort* port)
{
    if (!port || !(port->getFlags() & PPort::kRegistered))
        return false;
    port->setFlags(port->getFlags() & ~uint32_t(PPort::kRegistered));
    if (defaultOutput_ == port)
        defaultOutput_ = nullptr;
    else if (defaultInput_ == port)
        defaultInput_ = nullptr;
    // A record whose own port is gone can never connect again: it goes. One whose peer is gone
    // waits for a port of that name.
    for (auto it = connections_.begin(); it != connections_.end();) {
        PConnection* record = *it;
        if (record->peer == port)
            record->peer = nullptr;
        if (record->port == port) {
            it = connections_.erase(it);
            record->release();
        } else {
            ++it;
        }
    }
    ports_.erase(std::remove(ports_.begin(), ports_.end(), port), ports_.end());
    notifyPortValues(kPortsChanged);
    return true;
}

void PStudio::addPortListener(CmObject* listener)
{
    if (listener && std::find(portListeners_.begin(), portListeners_.end(), listener) == portListeners_.end())
        portListeners_.push_back(listener);
}

void PStudio::removePortListener(CmObject* listener)
{
    portListeners_.erase(std::remove(portListeners_.begin(), portListeners_.end(), listener), portListeners_.end());
}

void PStudio::notifyPortValues(int32_t code)
{
    // By index: a listener may leave while it is told.
    for (size_t i = 0; i < portListeners_.size(); ++i)
        portListeners_[i]->update(this, code);
}

PPort* PStudio::getPortAt(int32_t number) const
{
    return number >= 1 && number <= countRegisteredPorts() ? ports_[size_t(number - 1)] : nullptr;
}

bool PStudio::containsPort(const PPort* port) const
{
    return std::find(ports_.begin(), ports_.end(), port) != ports_.end();
}

bool PStudio::isPortOfKind(const PPort* port, int32_t mask)
{
    CmObject* owner = port ? port->getOwner() : nullptr;
    if (!owner || !owner->isKindOf("PDevice") || !port->supportsType("PMidiEvent"))
        return false;
    for (const KindClasses& kind : kKinds)
        if (mask & kind.bit)
            for (const char* name : kind.classes)
                if (name && owner->isKindOf(name))
                    return true;
    return false;
}

namespace {
bool isListed(const PPort* port, bool wantInput, const char* typeName, int32_t mask)
{
    return port->isInput() == wantInput && port->supportsType(typeName) && !(port->getFlags() & PPort::kHidden) &&
           !PStudio::isPortOfKind(port, mask | kDrumMapDevices);
}
} // namespace

PPort* PStudio::findPort(int32_t n, bool wantInput, const char* typeName, int32_t mask) const
{
    if (n < 1)
        return nullptr;
    for (PPort* port : ports_)
        if (isListed(port, wantInput, typeName, mask) && --n == 0)
            return port;
    return nullptr;
}

int32_t PStudio::countPorts(bool wantInput, const char* typeName, int32_t mask) const
{
    return int32_t(std::count_if(ports_.begin(), ports_.end(),
                                 [&](PPort* port) { return isListed(port, wantInput, typeName, mask); }));
}

int32_t PStudio::getPortNumber(const PPort* port, const char* typeName, int32_t mask) const
{
    if (!port || !containsPort(port))
        return 0;
    int32_t number = 1;
    for (PPort* each : ports_) {
        if (each == port)
            return number;
        if (isListed(each, port->isInput(), typeName, mask))
            ++number;
    }
    return 0;
}

PPort* PStudio::getConnectedPort(PPort* port) const
{
    if (!port)
        return nullptr;
    for (int32_t i = 0; i < port->countConnections(); ++i)
        if (PPort* peer = port->getConnection(i); peer && (peer->getFlags() & PPort::kRegistered))
            return peer;
    return nullptr;
}

bool PStudio::connect(PPort* port, const PPortAddress& address)
{
    if (!port)
        return false;
    auto* record = new PConnection(port, address);
    connections_.push_back(record);
    record->resolve();
    return true;
}

bool PStudio::disconnect(PPort* port, const PPortAddress& address)
{
    for (auto it = connections_.begin(); it != connections_.end(); ++it) {
        PConnection* record = *it;
        if (record->port == port && record->address.deviceName.compare(address.deviceName) == 0 &&
            record->address.portName.compare(address.portName) == 0) {
            record->disconnect();
            connections_.erase(it);
            record->release();
            return true;
        }
    }
    return false;
}

void PStudio::resolveConnections()
{
    // By index: connecting may make a device register another port, which resolves again.
    for (size_t i = 0; i < connections_.size(); ++i)
        connections_[i]->resolve();
}

// Only the records that name this port by its device and its own name can find it now; the others
// stay as they are, so that a registration costs a comparison per record, not a look-up.
void PStudio::resolveConnectionsTo(PPort* port)
{
    auto* device = dynamic_cast<PDevice*>(port->getOwner());
    if (!device || findDevice(device->getName().getText()) != device)
        return;
    const CmCString& deviceName = device->getName();
    const CmCString& portName = port->getName();
    // By index: connecting may make a device register another port, which resolves again.
    for (size_t i = 0; i < connections_.size(); ++i) {
        PConnection* record = connections_[i];
        if (record->address.portName.compare(portName) == 0 && record->address.deviceName.compare(deviceName) == 0)
            record->resolve();
    }
}

PConnection* PStudio::getConnectionAt(int32_t index) const
{
    return index >= 0 && index < countConnections() ? connections_[size_t(index)] : nullptr;
}

void PStudio::renameDevice(PDevice* device, const char* name)
{
    if (!device)
        return;
    // The device's own name counts as taken: renaming Synth to Synth gives Synth 2.
    std::string unique = uniqueName(name, nullptr);
    const CmCString old = device->getName();
    for (PConnection* record : connections_)
        if (record->address.deviceName.compare(old) == 0)
            record->address.deviceName = CmCString(unique.c_str());
    device->setName(unique.c_str());
}

void PStudio::renamePort(PPort* port, const char* name)
{
    if (!port)
        return;
    const CmCString old = port->getName();
    for (PConnection* record : connections_)
        if (record->peer == port && record->address.portName.compare(old) == 0)
            record->address.portName = CmCString(name);
    port->setName(name);
}

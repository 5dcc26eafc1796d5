// The studio: devices by name and connections from ports to addresses.
#include "devices/pstudio.h"

#include <algorithm>
#include <cstring>

#include "devices/pdevice.h"
#include "devices/pport.h"

PStudio& PStudio::getInstance()
{
    static PStudio studio;
    return studio;
}

PStudio::~PStudio()
{
    for (PDevice* device : devices_)
        device->release();
}

void PStudio::addDevice(PDevice* device)
{
    if (device)
        devices_.push_back(device);
}

bool PStudio::removeDevice(PDevice* device)
{
    auto it = std::find(devices_.begin(), devices_.end(), device);
    if (it == devices_.end())
        return false;
    devices_.erase(it);
    device->release();
    return true;
}

PDevice* PStudio::findDevice(const char* name) const
{
    const char* wanted = name ? name : "";
    for (PDevice* device : devices_)
        if (std::strcmp(device->getName().getText(), wanted) == 0)
            return device;
    return nullptr;
}

bool PStudio::connect(PPort* port, const PPortAddress& address)
{
    if (!port)
        return false;
    connections_.push_back({port, address});
    PDevice* device = findDevice(address.deviceName.getText());
    PPort* target = device ? device->findPort(address.portName.getText()) : nullptr;
    return target && port->connect(target);
}

bool PStudio::disconnect(PPort* port, const PPortAddress& address)
{
    for (auto it = connections_.begin(); it != connections_.end(); ++it)
        if (it->port == port && std::strcmp(it->address.deviceName.getText(), address.deviceName.getText()) == 0 &&
            std::strcmp(it->address.portName.getText(), address.portName.getText()) == 0) {
            connections_.erase(it);
            port->disconnectAll();
            return true;
        }
    return false;
}

PPort* PStudio::findFlaggedPeer(PPort* port) const
{
    if (!port)
        return nullptr;
    for (int32_t i = 0; PPort* peer = port->getPeer(i); ++i)
        if (peer->getFlags() & PPort::kFlagged)
            return peer;
    return nullptr;
}

PDeviceNode* PStudio::resolveNodeReference(const FNodeID*) const { return nullptr; }

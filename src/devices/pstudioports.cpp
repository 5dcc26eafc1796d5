// The studio's registry of ports: the ports it offers for connections, each marked registered.
#include <algorithm>

#include "devices/pport.h"
#include "devices/pstudio.h"

void PStudio::registerPort(PPort* port)
{
    if (!port || std::find(ports_.begin(), ports_.end(), port) != ports_.end())
        return;
    ports_.push_back(port);
    port->setFlags(port->getFlags() | PPort::kRegistered);
}

void PStudio::unregisterPort(PPort* port)
{
    auto found = std::find(ports_.begin(), ports_.end(), port);
    if (found == ports_.end())
        return;
    ports_.erase(found);
    port->setFlags(port->getFlags() & ~uint32_t(PPort::kRegistered));
}

PPort* PStudio::getRegisteredPort(int32_t index) const
{
    return index >= 0 && index < countRegisteredPorts() ? ports_[size_t(index)] : nullptr;
}

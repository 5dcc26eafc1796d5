// Port addresses: copying with an owned node identifier.
#include "devices/pportaddress.h"

#include "frame/base/fnodeid.h"

PPortAddress::PPortAddress(const PPortAddress& other)
    : kind(other.kind), id(other.id), deviceName(other.deviceName), portName(other.portName),
      nodeId(other.nodeId ? static_cast<FNodeID*>(other.nodeId->clone()) : nullptr)
{
}

PPortAddress& PPortAddress::operator=(const PPortAddress& other)
{
    if (&other == this)
        return *this;
    FNodeID* copy = other.nodeId ? static_cast<FNodeID*>(other.nodeId->clone()) : nullptr;
    if (nodeId)
        nodeId->release();
    kind = other.kind;
    id = other.id;
    deviceName = other.deviceName;
    portName = other.portName;
    nodeId = copy;
    return *this;
}

PPortAddress::~PPortAddress()
{
    if (nodeId)
        nodeId->release();
}

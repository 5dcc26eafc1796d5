// PPortAddress: the forms of an address, copies with their own object, and the port comparison.
#include "devices/pportaddress.h"

#include <cstring>

#include "frame/base/cmobject.h"

PPortAddress::PPortAddress(const char* deviceName) : kind(kDevice), deviceName(deviceName) {}

PPortAddress::PPortAddress(const char* deviceName, int32_t number)
    : kind(kCreatedChannel), id(number), deviceName(deviceName)
{
}

PPortAddress::PPortAddress(const char* deviceName, const char* portName)
    : kind(kPort), deviceName(deviceName), portName(portName)
{
}

PPortAddress PPortAddress::channel(const char* deviceName, int32_t number)
{
    PPortAddress address(deviceName, number);
    address.kind = kChannel;
    return address;
}

PPortAddress::PPortAddress(const CmObject& object) : kind(kNode) { setObject(&object); }

PPortAddress::PPortAddress(const PPortAddress& other)
    : kind(other.kind), id(other.id), deviceName(other.deviceName), portName(other.portName)
{
    setObject(other.object_);
}

PPortAddress& PPortAddress::operator=(const PPortAddress& other)
{
    if (&other == this)
        return *this;
    setObject(other.object_);
    kind = other.kind;
    id = other.id;
    deviceName = other.deviceName;
    portName = other.portName;
    return *this;
}

PPortAddress::~PPortAddress() { setObject(nullptr); }

void PPortAddress::setObject(const CmObject* object)
{
    CmObject* copy = object ? object->clone() : nullptr;
    if (object_)
        object_->release();
    object_ = copy;
}

bool PPortAddress::isSamePort(const PPortAddress& other) const
{
    // Exact whatever the thread's case flag says: names of ports are identities.
    return std::strcmp(deviceName.getText(), other.deviceName.getText()) == 0 &&
           std::strcmp(portName.getText(), other.portName.getText()) == 0;
}

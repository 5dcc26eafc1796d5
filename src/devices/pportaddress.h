// PPortAddress: names a port without holding it: by a device name, a device name and a number, a
// device name and a port name, or a copy of an object that identifies the port (a node reference).
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"

class CmObject;

// A plain value of its holder (a track, a connection, a drum map); copied by value. The identifying
// object is the address's own clone, cloned again with every copy.
class PPortAddress {
public:
    enum Kind : int16_t {
        kDevice = 0,         // a device name
        kCreatedChannel = 1, // a device name and a number: a channel the device makes for a track
        kNone = 2,           // the empty address
        kPort = 3,           // a device name and a port name
        kChannel = 4,        // a name and a number: a channel the device has
        kNode = 5,           // an identifying object
    };

    PPortAddress() = default;
    explicit PPortAddress(const char* deviceName);
    PPortAddress(const char* deviceName, int32_t number);
    PPortAddress(const char* deviceName, const char* portName);
    // The second form of a name and a number (kind 4), for users that must tell it from kind 1.
    static PPortAddress channel(const char* deviceName, int32_t number);
    // Holds a clone of the object (kind 5).
    explicit PPortAddress(const CmObject& object);
    PPortAddress(const PPortAddress& other);
    PPortAddress& operator=(const PPortAddress& other);
    ~PPortAddress();

    // The same device name and the same port name (exact); kind, number and object do not count.
    bool isSamePort(const PPortAddress& other) const;
    // Replaces the identifying object by a clone of the given one (null: none).
    void setObject(const CmObject* object);
    CmObject* getObject() const { return object_; }

    int16_t kind = kNone;
    int32_t id = 0; // the number of kinds 1 and 4
    CmCString deviceName;
    CmCString portName;

private:
    CmObject* object_ = nullptr; // owned
};

// PPortAddress: where a track is connected: a kind, an ID, a device name, a port name and an
// optional node identifier of the device tree.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"

class FNodeID;

// A value object of its holder (a track); the node identifier is owned and cloned on copy.
class PPortAddress {
public:
    enum Kind : int16_t { kDevice = 0, kCreatedChannel = 1, kNone = 2, kPort = 3, kChannel = 4, kNode = 5 };

    PPortAddress() = default;
    PPortAddress(const PPortAddress& other);
    PPortAddress& operator=(const PPortAddress& other);
    ~PPortAddress();

    int16_t kind = kNone;
    int32_t id = 0;
    CmCString deviceName;
    CmCString portName;
    FNodeID* nodeId = nullptr; // owned
};

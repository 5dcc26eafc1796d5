// PConnection: the studio's record of a connection a port asked for, naming its peer by device and
// port name, so that it can be made whenever that peer appears.
#pragma once

#include "devices/pportaddress.h"
#include "frame/base/cmobject.h"

class PPort;

// Owned by the studio's connection list; main thread. Neither port is retained: the studio clears
// them when they leave its port registry.
class PConnection : public FShared {
    OX_CLASS(PConnection, FShared)
public:
    PConnection() = default;
    PConnection(PPort* port, const PPortAddress& address) : port(port), address(address) {}

    // Finds the addressed port (an input looks for an output, an output for an input) and connects
    // the record's port to it unless it already is. A device without such a port leaves no peer;
    // a device that is not there leaves the peer as it was.
    void resolve();
    // Disconnects the port from the peer when both are known.
    void disconnect();

    PPort* port = nullptr;
    PPort* peer = nullptr;
    PPortAddress address;
};

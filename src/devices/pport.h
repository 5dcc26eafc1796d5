// PPort: an input or output port of a device node or a track, with the peers it is connected to.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

class MTrack;

// Owned by its owner (a device node or a track kind); peers are not counted. Main thread.
class PPort : public FShared {
    OX_CLASS(PPort, FShared)
public:
    enum Flags : uint32_t { kFlagged = 0x2 };

    explicit PPort(CmObject* owner = nullptr, const char* name = nullptr, uint32_t flags = 0);
    PPort(const PPort& other);
    ~PPort() override;

    // Connects both ways; false for null, itself or a peer already connected.
    bool connect(PPort* peer);
    void disconnectAll();
    // Ends one connection both ways; false when the peer was not connected.
    bool disconnect(PPort* peer);
    // The peer at the index; null past the last.
    PPort* getPeer(int32_t index) const;
    // Which track was wired to the port; the base does nothing.
    virtual void trackConnected(MTrack* track);

    CmObject* getOwner() const { return owner_; }
    const CmCString& getName() const { return name_; }
    uint32_t getFlags() const { return flags_; }

private:
    void dropPeer(PPort* peer);

    CmObject* owner_; // not counted
    CmCString name_;
    uint32_t flags_;
    std::vector<PPort*> peers_; // not counted; each peer lists this port too
};

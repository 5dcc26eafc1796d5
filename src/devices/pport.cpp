// Ports: two-way connections between ports.
#include "devices/pport.h"

#include <algorithm>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PPort, 0)

PPort::PPort(CmObject* owner, const char* name, uint32_t flags) : owner_(owner), name_(name ? name : ""), flags_(flags)
{
}

// A copy is not connected.
PPort::PPort(const PPort& other) : FShared(other), owner_(other.owner_), name_(other.name_), flags_(other.flags_) {}

PPort::~PPort() { disconnectAll(); }

bool PPort::connect(PPort* peer)
{
    if (!peer || peer == this || std::find(peers_.begin(), peers_.end(), peer) != peers_.end())
        return false;
    peers_.push_back(peer);
    peer->peers_.push_back(this);
    return true;
}

void PPort::disconnectAll()
{
    const std::vector<PPort*> peers = std::move(peers_);
    peers_.clear();
    for (PPort* peer : peers)
        peer->dropPeer(this);
}

bool PPort::disconnect(PPort* peer)
{
    if (!peer || std::find(peers_.begin(), peers_.end(), peer) == peers_.end())
        return false;
    dropPeer(peer);
    peer->dropPeer(this);
    return true;
}

void PPort::dropPeer(PPort* peer) { peers_.erase(std::remove(peers_.begin(), peers_.end(), peer), peers_.end()); }

PPort* PPort::getPeer(int32_t index) const
{
    return index >= 0 && index < int32_t(peers_.size()) ? peers_[size_t(index)] : nullptr;
}

void PPort::trackConnected(MTrack*) {}

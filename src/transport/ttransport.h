// TTransport: the base of every transport: it keeps its clients and passes each transport event
// on to all of them in order; being a client itself, one transport can follow another.
#pragma once

#include "frame/base/cmobject.h"
#include "frame/base/flock.h"
#include "transport/tlistenerlist.h"
#include "transport/ttransportclient.h"

// Owned by whoever makes it (the global transport lives for the whole program). Clients are
// borrowed: each removes itself before it goes. The clients lock is held for every walk of the list
// and every change of it, so notifications from one thread never interleave with another's.
class TTransport : public CmObject, public TTransportClient {
    OX_CLASS(TTransport, CmObject)
public:
    TTransport() = default;
    // A transport of its own: the clients stay with the original.
    TTransport(const TTransport& other) : CmObject(other), TTransportClient(other) {}
    ~TTransport() override = default;

    // The song position; a plain transport rests at 0 s.
    virtual TTime getPositionTime() const { return TTime(); }
    // Appends the client (no duplicate check); always true.
    virtual bool addTransportClient(TTransportClient* client);
    // Removes the client's first appearance; true also when it was not listed.
    virtual bool removeTransportClient(TTransportClient* client);
    int32_t countTransportClients();

    // Broadcasts: each calls the same operation on every client in order and answers true.
    bool start() override;
    bool stop() override;
    bool locate(const TTime& position) override;
    bool prepareLocate(const TTime& position) override;
    bool locateDone() override;
    void setLocators(const TTime& left, const TTime& right) override;
    bool cycleJump() override;
    // The largest latency of the clients; 0 with none, and negative answers count as 0.
    double getLatency() override;
    // Stores the mode, then tells every client.
    bool setMode(int32_t mode) override;

protected:
    // Calls f on every client under the clients lock.
    template <class F>
    void forEachClient(F&& f)
    {
        FScopedLock hold(clientsLock_);
        clients_.forEach(f);
    }

private:
    FLock clientsLock_{"FLock"};
    TListenerList<TTransportClient> clients_;
};

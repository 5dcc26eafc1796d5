// TTransportClient and TPeriodicClient: the interfaces through which the transport tells its
// clients what it does and calls them back periodically while it runs; TPeriodicRecord is the
// transport's entry for one periodic client.
#pragma once

#include <cstdint>

#include "transport/ttime.h"

// Implemented by the objects that follow the transport (the players). The transport calls it
// from its command thread under its client lock; the implementer outlives its registration.
class TTransportClient {
public:
    virtual ~TTransportClient() = default;

    // In the order the transport knows them; each answers true unless said otherwise.
    virtual bool start() { return true; }
    virtual bool stop() { return true; }
    virtual bool located(double position)
    {
        (void)position;
        return true;
    }
    virtual bool locate(const TTime& position)
    {
        (void)position;
        return true;
    }
    virtual bool queryFirst() { return true; }
    virtual void locatorsChanged(const TTime& left, const TTime& right)
    {
        (void)left;
        (void)right;
    }
    virtual bool querySecond() { return true; }
    virtual double queryValue() { return 0.0; }
    virtual bool storeValue(int32_t value)
    {
        value_ = value;
        return true;
    }

protected:
    int32_t value_ = 0;
};

// Implemented by a client that the transport calls every period while its record is entered.
// Called on the transport's periodic thread; the arguments are the transport's own.
class TPeriodicClient {
public:
    virtual ~TPeriodicClient() = default;
    virtual void onPeriod(int32_t first, int32_t second, int32_t third) = 0;
};

// Made by TGTransport::addClient and owned by the transport until TGTransport::removeClient.
struct TPeriodicRecord {
    TPeriodicClient* client = nullptr; // not owned
    int32_t code = 0;
    double period = 0.0;
    int32_t listKind = 0;
    int32_t flag = 0;
};

// The transport base: the client list and the broadcast of every transport event.
#include "transport/ttransport.h"

#include <algorithm>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(TTransport, 0)

bool TTransport::addTransportClient(TTransportClient* client)
{
    if (!client)
        return true;
    FScopedLock hold(clientsLock_);
    clients_.add(client);
    return true;
}

bool TTransport::removeTransportClient(TTransportClient* client)
{
    FScopedLock hold(clientsLock_);
    clients_.remove(client);
    return true;
}

int32_t TTransport::countTransportClients()
{
    FScopedLock hold(clientsLock_);
    return int32_t(clients_.size());
}

bool TTransport::start()
{
    forEachClient([](TTransportClient* client) { client->start(); });
    return true;
}

bool TTransport::stop()
{
    forEachClient([](TTransportClient* client) { client->stop(); });
    return true;
}

bool TTransport::locate(const TTime& position)
{
    forEachClient([&position](TTransportClient* client) { client->locate(position); });
    return true;
}

bool TTransport::prepareLocate(const TTime& position)
{
    forEachClient([&position](TTransportClient* client) { client->prepareLocate(position); });
    return true;
}

bool TTransport::locateDone()
{
    forEachClient([](TTransportClient* client) { client->locateDone(); });
    return true;
}

void TTransport::setLocators(const TTime& left, const TTime& right)
{
    forEachClient([&left, &right](TTransportClient* client) { client->setLocators(left, right); });
}

bool TTransport::cycleJump()
{
    forEachClient([](TTransportClient* client) { client->cycleJump(); });
    return true;
}

double TTransport::getLatency()
{
    double latency = 0.0;
    forEachClient([&latency](TTransportClient* client) { latency = std::max(latency, client->getLatency()); });
    return latency;
}

bool TTransport::setMode(int32_t mode)
{
    TTransportClient::setMode(mode);
    forEachClient([mode](TTransportClient* client) { client->setMode(mode); });
    return true;
}

// The global transport and transport device pointers.
#include "transport/tgtransport.h"

namespace {
TGTransport* gTransport = nullptr;
TransportDevice* gTransportDevice = nullptr;
} // namespace

TGTransport* TGTransport::get() { return gTransport; }
void TGTransport::set(TGTransport* transport) { gTransport = transport; }
TransportDevice* TransportDevice::get() { return gTransportDevice; }
void TransportDevice::set(TransportDevice* device) { gTransportDevice = device; }

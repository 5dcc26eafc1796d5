// The global transport device pointer.
#include "transport/transportdevice.h"

namespace {
TransportDevice* gTransportDevice = nullptr;
} // namespace

TransportDevice* TransportDevice::get() { return gTransportDevice; }
void TransportDevice::set(TransportDevice* device) { gTransportDevice = device; }

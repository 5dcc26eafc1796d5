// Fuzz target: the transport state stored among a project's devices, read into a transport device
// that drives a global transport.
#include "fuzzsupport.h"

#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "transport/tgtransport.h"
#include "transport/ttransportdevice.h"

void fuzz::makeSeeds()
{
    TGTransport transport;
    auto* device = new TTransportDevice;
    device->setTransportControl(&transport);
    device->setLocators(TTime(TTimeDomain::seconds(), 2.0), TTime(TTimeDomain::seconds(), 9.5), 0);
    device->punchInValue().setValue(1);
    device->preRollValue().setSeconds(1.5);
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        device->writeTo(writer);
    }
    addSeed("state", stream);
    device->release();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TGTransport* transport = new TGTransport;
    static TTransportDevice* device = [] {
        auto* made = new TTransportDevice;
        made->setTransportControl(transport);
        return made;
    }();
    FMemoryStream stream(data, static_cast<int64_t>(size));
    FObjectArchive reader(&stream, false);
    (void)device->readFrom(reader);
    transport->runCommands();
    return 0;
}

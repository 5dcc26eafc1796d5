// Fuzz target: a port's saved state in its binary record and in its attributes, restored into
// ports of both directions while the studio has a device whose ports the pairs may name. The first
// byte chooses the form.
#include "fuzzsupport.h"

#include "devices/pdevice.h"
#include "devices/pport.h"
#include "devices/pstudio.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

enum Form : uint8_t { kRecord = 0, kAttributes = 1 };

PDevice& studioDevice()
{
    PStudio& studio = PStudio::getInstance();
    if (PDevice* device = studio.findDevice("A"))
        return *device;
    auto* device = new PDevice("A");
    (void)device->addInput(new PMultiInput(device, "In 1"), true);
    (void)device->addOutput(new PMultiOutput(device, "Out 1"), true);
    (void)device->addOutput(new POutput(device, "Out 2"), false);
    studio.addDevice(device);
    return *device;
}

} // namespace

void fuzz::makeSeeds()
{
    PDevice& device = studioDevice();
    FRef<PMultiInput> input = FRef<PMultiInput>::adopt(new PMultiInput(nullptr, "Track In"));
    (void)input->connect(device.getOutput(0));
    (void)input->connect(device.getOutput(1));
    fuzz::addArchivedSeed("input-record", kRecord, [&](FObjectArchive& writer) { (void)input->writeTo(writer); });
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    (void)input->store(*attributes);
    fuzz::addArchivedSeed("input-attributes", kAttributes,
                          [&](FObjectArchive& writer) { (void)writer.writeObject(attributes.get(), true); });
    (void)input->disconnectAll();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    (void)studioDevice();
    FRef<PPort> ports[] = {FRef<PPort>::adopt(new PMultiInput(nullptr, "In")),
                           FRef<PPort>::adopt(new POutput(nullptr, "Out"))};
    for (FRef<PPort>& port : ports) {
        FMemoryStream stream(data + 1, static_cast<int64_t>(size - 1));
        FObjectArchive reader(&stream, false);
        if (data[0] == kRecord) {
            (void)port->readFrom(reader);
        } else {
            CmObject* read = reader.readObject("FAttributes", true);
            if (auto* attributes = dynamic_cast<FAttributes*>(read))
                (void)port->restore(*attributes);
            if (read)
                read->release();
        }
        (void)port->disconnectAll();
    }
    return 0;
}

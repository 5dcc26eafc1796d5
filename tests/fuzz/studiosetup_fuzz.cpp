// Fuzz target: the studio setup object as the settings store keeps it (an object archive holding a
// setup of device class names, or a setting record).
#include "fuzzsupport.h"

#include "devices/pstudiosetup.h"
#include "frame/base/cmstring.h"
#include "frame/base/fref.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {
constexpr uint8_t kSetup = 0;
constexpr uint8_t kItem = 1;
} // namespace

void fuzz::makeSeeds()
{
    addArchivedSeed("setup", kSetup, [](FObjectArchive& writer) {
        PStudioSetup setup;
        setup.items = {"Time Display", "TimeDisplayDevice"};
        (void)writer.writeObject(&setup, true);
    });
    addArchivedSeed("item-value", kItem, [](FObjectArchive& writer) {
        PStudioSetupItem item;
        item.firstName = "Port";
        item.secondName = "Out 1";
        item.setValue(7);
        (void)writer.writeObject(&item, true);
    });
    addArchivedSeed("item-object", kItem, [](FObjectArchive& writer) {
        PStudioSetupItem item;
        item.setObject(new CmString("text"));
        (void)writer.writeObject(&item, true);
    });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    FMemoryStream stream(data + 1, static_cast<int64_t>(size - 1));
    FObjectArchive reader(&stream, false);
    const char* expected = data[0] == kSetup ? "PStudioSetup" : "PStudioSetupItem";
    if (CmObject* object = reader.readObject(expected, true)) {
        // What was read is written again as it would be stored.
        FMemoryStream again;
        FObjectArchive writer(&again, true);
        (void)writer.writeObject(object, true);
        object->release();
    }
    return 0;
}

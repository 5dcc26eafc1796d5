// Fuzz target: the MIDI setup's options and filters restored from the attributes the settings
// store keeps for them.
#include "fuzzsupport.h"

#include "midi/pmidisetup.h"

void fuzz::makeSeeds()
{
    PMidiSetup& setup = PMidiSetup::get();
    setup.reset();
    setup.filters.setChannelFiltered(3, true);
    setup.filters.setControllerFiltered(64, true);
    addArchivedSeed("attributes", 1, [&](FObjectArchive& writer) {
        auto* attributes = new FAttributes;
        (void)setup.store(*attributes);
        (void)writer.writeObject(attributes, true);
        attributes->release();
    });
    setup.reset();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    FMemoryStream stream(data + 1, static_cast<int64_t>(size - 1));
    FObjectArchive reader(&stream, false);
    CmObject* attributes = reader.readObject("FAttributes", true);
    if (attributes && attributes->isKindOf<FAttributes>()) {
        PMidiSetup& setup = PMidiSetup::get();
        (void)setup.restore(*static_cast<FAttributes*>(attributes));
        // Every controller number stays answerable after any stored set.
        for (int32_t controller = 0; controller < PMidiFilterSetup::kControllerCount; ++controller)
            (void)setup.filters.isControllerFiltered(controller);
        setup.reset();
    }
    if (attributes)
        attributes->release();
    return 0;
}

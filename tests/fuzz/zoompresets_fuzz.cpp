// Fuzz target: stored zoom presets, read into a preset pool from its XML file and applied to a time
// editor's controller (first byte even), and the older zoom locations read past (odd).
#include "fuzzsupport.h"

#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fpresetlist.h"
#include "frame/storage/fpresetpool.h"
#include "frame/storage/fstream.h"
#include "frame/storage/fxmlobjectarchive.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/pzoommemory.h"

namespace {

class FuzzController : public PTimeEditController {};

constexpr const char* kList = "GEditUnitControllerZoom";

} // namespace

void fuzz::makeSeeds()
{
    auto* pool = new FPresetPool;
    FPresetList* list = pool->getList(kList);
    for (double factor : {0.005, 0.02, 1.5}) {
        auto* preset = new FAttributes;
        preset->setFloat("Zoom Factor", factor);
        list->addPreset(preset, "Preset", true, -1);
    }
    FMemoryStream xml;
    xml.write("\0", 1);
    {
        FXmlObjectArchive writer(&xml, true);
        writer.addRoot("Pool", pool);
        writer.writeRootObjects("Presets");
    }
    addSeed("presets", xml);
    pool->release();

    FMemoryStream locations;
    locations.write("\1", 1);
    {
        FObjectArchive writer(&locations, true);
        (void)writer.stream->writeInt32(2); // writes into memory cannot fail
        for (int32_t i = 0; i < 2; ++i) {
            (void)writer.writeString(CmCString("Place"));
            (void)TTime(TTimeDomain::seconds(), 1.0 + i).write(writer);
            (void)TTime(TTimeDomain::seconds(), 2.0 + i).write(writer);
            (void)writer.stream->writeInt32(i);
            (void)writer.stream->writeInt32(i);
        }
    }
    addSeed("locations", locations);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    auto* stream = new FMemoryStream(data + 1, static_cast<int64_t>(size - 1));
    if (data[0] & 1) {
        FObjectArchive reader(stream, false);
        PZoomLocations locations;
        (void)locations.readFrom(reader);
    } else {
        auto* pool = new FPresetPool;
        FXmlObjectArchive reader(stream, false);
        if (reader.readRootObjects("Presets"))
            reader.restoreRoot("Pool", *pool);
        auto* controller = new FuzzController;
        FPresetList* list = pool->getList(kList);
        for (int32_t p = 0; p < list->getPresetCount(); ++p)
            (void)PZoomMemory::applyPreset(controller, list->getPresetObject(p));
        controller->release();
        pool->release();
    }
    stream->release();
    return 0;
}

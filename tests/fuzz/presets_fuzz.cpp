// Fuzz target: preset files, the pool's XML file (first byte even) and the older binary pool file
// (odd), read into a fresh preset pool.
#include "fuzzsupport.h"

#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fpresetlist.h"
#include "frame/storage/fpresetpool.h"
#include "frame/storage/fstream.h"
#include "frame/storage/fxmlobjectarchive.h"

namespace {

FAttributes* settings(int64_t value)
{
    auto* set = new FAttributes;
    set->setInt64("Value", value);
    set->setCString("Text", "preset");
    return set;
}

} // namespace

void fuzz::makeSeeds()
{
    auto* pool = new FPresetPool;
    FPresetList* list = pool->getList("Synth");
    list->addPreset(settings(1), "Warm", true, -1);
    list->addPreset(settings(2), "Bright", true, -1);
    list->newSubList("Pads")->addPreset(settings(3), "Soft", true, -1);
    pool->getList("Drums")->addPreset(settings(4), "Kit", true, -1);

    FMemoryStream xml;
    xml.write("\0", 1);
    {
        FXmlObjectArchive writer(&xml, true);
        writer.addRoot("Pool", pool);
        writer.writeRootObjects("Presets");
    }
    addSeed("xml", xml);

    // The older file: a mode, a count and the lists as objects.
    FMemoryStream binary;
    binary.write("\1", 1);
    {
        FObjectArchive writer(&binary, true);
        (void)writer.stream->writeInt16(0); // writes into memory cannot fail
        (void)writer.stream->writeLong(2);
        writer.writeObject(list, true);
        writer.writeObject(pool->getList("Drums"), true);
    }
    addSeed("binary", binary);
    pool->release();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    auto* stream = new FMemoryStream(data + 1, static_cast<int64_t>(size - 1));
    auto* pool = new FPresetPool;
    if (data[0] & 1) {
        FObjectArchive reader(stream, false);
        pool->readFrom(reader);
    } else {
        FXmlObjectArchive reader(stream, false);
        if (reader.readRootObjects("Presets"))
            reader.restoreRoot("Pool", *pool);
    }
    for (int32_t i = 0; i < pool->getListCount(); ++i) {
        FPresetList* list = pool->getList(i == 0 ? "Synth" : "Drums");
        for (int32_t p = 0; p < list->getPresetCount(); ++p)
            list->getPresetName(p);
    }
    pool->release();
    stream->release();
    return 0;
}

// Fuzz target: XML object files, read as a document of attributes and as root objects.
#include "fuzzsupport.h"

#include "frame/base/cmobject.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fpresetlist.h"
#include "frame/storage/fxmlobjectarchive.h"

void fuzz::makeSeeds()
{
    auto* set = new FAttributes;
    set->setCString("name", "doc");
    set->setInt64("count", 3);
    const char bytes[] = {1, 2, 3};
    set->setBinary("bytes", bytes, sizeof bytes);
    auto* inner = new FAttributes;
    inner->setFloat("gain", 0.25);
    set->setAttributes("inner", inner);
    auto* presets = new FPresetList("Presets");
    auto* data = new FAttributes;
    data->setInt64("value", 1);
    presets->addPreset(data, "One", true, -1);
    set->setObject("presets", presets);
    set->setObject("again", presets);
    for (int i = 0; i < 2; ++i) {
        auto* item = new FAttributes;
        item->setInt64("index", i);
        set->appendAttributes("items", item);
    }
    FMemoryStream document;
    {
        FXmlObjectArchive writer(&document, true);
        writer.writeDocument("Doc", *set);
    }
    addSeed("document", document);
    FMemoryStream roots;
    {
        FXmlObjectArchive writer(&roots, true);
        writer.addRoot("Presets", presets);
        writer.addRoot("Set", set);
        writer.writeRootObjects("Doc");
    }
    addSeed("roots", roots);
    presets->release();
    set->release();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    auto* stream = new FMemoryStream(data + 1, static_cast<int64_t>(size - 1));
    if (data[0] & 1) {
        FXmlObjectArchive reader(stream, false);
        if (reader.readRootObjects("Doc")) {
            if (CmObject* object = reader.getRootObject("Presets"))
                object->release();
            auto* set = new FAttributes;
            reader.restoreRoot("Set", *set);
            set->release();
        }
    } else {
        auto* set = new FAttributes;
        {
            FXmlObjectArchive reader(stream, false);
            reader.readDocument("Doc", *set);
        }
        set->release();
    }
    stream->release();
    return 0;
}

// Fuzz target: a binary attribute set read on its own, its entries and lists then walked.
#include "fuzzsupport.h"

#include "frame/base/cmcstring.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

void fuzz::makeSeeds()
{
    auto* set = new FAttributes;
    set->setInt64("count", 7);
    set->setFloat("gain", -1.25);
    set->setCString("name", "sample");
    const char bytes[] = {9, 8, 7};
    set->setBinary("bytes", bytes, sizeof bytes);
    auto* inner = new FAttributes;
    inner->setCString("text", "inside");
    set->setAttributes("inner", inner);
    set->setObject("object", inner);
    set->appendInt("numbers", 3);
    set->appendFloat("floats", 2.5);
    set->appendString("words", "two", true);
    set->appendObject("objects", inner);
    for (int i = 0; i < 2; ++i) {
        auto* item = new FAttributes;
        item->setInt64("index", i);
        set->appendAttributes("items", item);
    }
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        set->writeTo(writer);
    }
    addSeed("set", stream);
    set->release();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FMemoryStream stream(data, static_cast<int64_t>(size));
    auto* set = new FAttributes;
    {
        FObjectArchive reader(&stream, false);
        if (set->readFrom(reader)) {
            int64_t number = 0;
            set->getInt64("count", &number);
            CmCString text;
            set->getString("name", text);
            while (set->getNextInt("numbers", &number)) {
            }
            while (FAttributes* item = set->getNextAttributes("items"))
                item->release();
            set->resolveReferences();
        }
    }
    set->release();
    return 0;
}

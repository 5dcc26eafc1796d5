// Fuzz target: the "Edit Modifiers" settings file, read into a pool of the registered categories.
#include "fuzzsupport.h"

#include "frame/graphed/edit/geditmodifiers.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fxmlobjectarchive.h"

namespace {

constexpr const char* kDocument = "EditModifiers";

GEditModifierPool* registeredPool()
{
    auto* pool = new GEditModifierPool;
    auto* drag = new GEditModifiers("Drag & Drop");
    drag->setModifier("Copy", 2);
    drag->setModifier("Shared Copy", 3);
    drag->setModifier("Constraint Direction", 4);
    pool->addModifiers(drag);
    auto* select = new GEditModifiers("Select Tool");
    select->setModifier("Slip Event", 6);
    pool->addModifiers(select);
    return pool;
}

} // namespace

void fuzz::makeSeeds()
{
    GEditModifierPool* pool = registeredPool();
    auto* set = new FAttributes;
    static_cast<void>(pool->store(*set));
    FMemoryStream xml;
    {
        FXmlObjectArchive writer(&xml, true);
        writer.writeDocument(kDocument, *set);
    }
    addSeed("pool", xml);
    set->release();
    pool->release();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto* stream = new FMemoryStream(data, static_cast<int64_t>(size));
    auto* set = new FAttributes;
    {
        FXmlObjectArchive reader(stream, false);
        if (reader.readDocument(kDocument, *set)) {
            GEditModifierPool* pool = registeredPool();
            static_cast<void>(pool->restore(*set));
            pool->release();
        }
    }
    set->release();
    stream->release();
    return 0;
}

// Fuzz target: a colour set read from its archive form, then walked and reverted.
#include "fuzzsupport.h"

#include "frame/gui/core/ucolorset.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/values/ucolor.h"

void fuzz::makeSeeds()
{
    auto* set = new UColorSet("Event Colors");
    set->setColor("Red", UColor(0xFF0000u), -1);
    set->setColor("Sky", UColor(0x99C1FFu), -1);
    set->commit();
    set->setColor("New Color", UColor(0xFFFFFFu), 0);
    set->setFixed(true);
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        (void)set->writeTo(writer);
    }
    addSeed("set", stream);
    set->release();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FMemoryStream stream(data, static_cast<int64_t>(size));
    auto* set = new UColorSet;
    {
        FObjectArchive reader(&stream, false);
        (void)set->readFrom(reader);
    }
    int32_t found = -1;
    for (int32_t i = 0; i < set->countColors(); ++i)
        (void)set->findColor(set->getColorName(i).getText(), found);
    set->revert();
    set->release();
    return 0;
}

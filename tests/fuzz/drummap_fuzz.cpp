// Fuzz target: a drum map read from its binary record and from its attributes.
#include "fuzzsupport.h"

#include "devices/pdrummap.h"
#include "devices/pmidiport.h"
#include "frame/base/fref.h"

namespace {

// A map that loaded holds at most one instrument and one display place per note, with notes in
// range, and every look-up and a second write stay inside it.
void check(PDrumMap& map)
{
    if (map.countEntries() > PDrumMap::kNoteCount || map.countOrder() > PDrumMap::kNoteCount)
        __builtin_trap();
    for (int32_t i = -1; i <= PDrumMap::kNoteCount; ++i) {
        const int32_t note = map.getOrderAt(i);
        if (note < -1 || note >= PDrumMap::kNoteCount)
            __builtin_trap();
        if (PDrumMapEntry* entry = map.getEntry(i, PDrumMap::kByPosition))
            if (entry->getInputNote() >= PDrumMap::kNoteCount || entry->getOutputNote() >= PDrumMap::kNoteCount)
                __builtin_trap();
        (void)map.getOutputAddress(i);
        (void)map.getEntryQuantize(i);
    }
    FMemoryStream stream;
    FObjectArchive writer(&stream, true);
    (void)writer.writeObject(&map, false);
}

} // namespace

void fuzz::makeSeeds()
{
    auto gm = FRef<PDrumMap>::adopt(PDrumMap::makeGMMap());
    addArchivedSeeds(*gm);

    // An edited map whose instruments use two output devices besides the track's own output.
    auto edited = FRef<PDrumMap>::adopt(PDrumMap::makeGMMap());
    edited->setName("Edited");
    auto first = FRef<PMidiOutput>::adopt(new PMidiOutput(nullptr, "First"));
    auto second = FRef<PMidiOutput>::adopt(new PMidiOutput(nullptr, "Second"));
    (void)edited->setEntryOutput(36, first.get());
    (void)edited->setEntryOutput(38, second.get());
    (void)edited->setEntryMuted(42, true);
    (void)edited->setEntryInputNote(40, 41);
    edited->getEntryQuantize(38)->swing = 0.25;
    edited->moveOrder(0, 10);
    addArchivedSeed("edited-archive", 0, [&](FObjectArchive& writer) { (void)writer.writeObject(edited.get(), true); });
    addArchivedSeed("edited-attributes", 1, [&](FObjectArchive& writer) {
        auto* attributes = new FAttributes;
        (void)edited->store(*attributes);
        (void)writer.writeObject(attributes, true);
        attributes->release();
    });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::useArchivedInput<PDrumMap>(data, size, [](PDrumMap& map) { check(map); });
    return 0;
}

// Drum map output notes back to input notes.
#include "midi/mdrumnotes.h"

#include <array>

#include "devices/pdrummap.h"
#include "devices/pdrummappool.h"
#include "engine/commands/mcommandbuilder.h"
#include "midi/mmidicommands.h"
#include "midi/mmidievent.h"
#include "midi/mnotefilters.h"

namespace {

constexpr int32_t kNoEntry = -1;
using NoteTable = std::array<int32_t, PDrumMap::kNoteCount>;

// For each output note the first entry that plays it; false when two entries share one.
bool tableOf(const PDrumMap& map, NoteTable& table)
{
    table.fill(kNoEntry);
    bool unique = true;
    for (int32_t note = 0; note < PDrumMap::kNoteCount; ++note) {
        const PDrumMapEntry* entry = map.getEntry(note);
        const int32_t output = entry ? entry->getOutputNote() : -1;
        if (output < 0 || output >= PDrumMap::kNoteCount)
            continue;
        if (table[size_t(output)] == kNoEntry)
            table[size_t(output)] = note;
        else
            unique = false;
    }
    return unique;
}

} // namespace

bool mdrumnotes::isUnique(const PDrumMap& map)
{
    NoteTable table;
    return tableOf(map, table);
}

void mdrumnotes::convertONotes(MCommandBuilder& builder, MEvent* part, const PDrumMap& map)
{
    NoteTable table;
    (void)tableOf(map, table);
    mnotefilters::forEach<MMidiNote>(part, mnotefilters::notes(), false, [&](MMidiNote& note, MDataNode* node) {
        const int32_t key = note.getData1();
        const int32_t entry = table[size_t(key & 0x7F)];
        if (entry != kNoEntry && entry != key)
            builder.addCommand(new MMidiPitchCommand(&note, node, entry));
    });
}

// O-Note Conversion: notes played at a drum map's output notes moved back to the map's own notes.
#pragma once

class MCommandBuilder;
class MEvent;
class PDrumMap;

namespace mdrumnotes {
// Whether no two entries of the map share an output note (entries whose output note is outside
// 0..127 are left out).
bool isUnique(const PDrumMap& map);
// Exactly notes, selected or not: a note at an entry's output note moves to that entry's note; where
// entries share an output note the lowest entry wins.
void convertONotes(MCommandBuilder& builder, MEvent* part, const PDrumMap& map);
} // namespace mdrumnotes

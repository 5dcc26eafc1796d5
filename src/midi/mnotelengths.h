// Legato and Fixed Lengths: the note lengths of one part set from the notes that follow, or to one
// length, gathered as commands.
#pragma once

class MCommandBuilder;
class MEditContext;
class MEvent;

namespace mnotelengths {
// Each note (only selected ones with selectedOnly) that ends before the next start reaches to it:
// 1 tick short when a note of the same key starts there, else the MIDI setup's legato overlap past
// it; the last notes reach the part's end.
void legatoNotes(MCommandBuilder& builder, MEditContext& context, bool selectedOnly);
// Each note (only selected ones with selectedOnly) gets the length, in the part's domain.
void setFixedLengths(MCommandBuilder& builder, MEvent* part, double length, bool selectedOnly);
} // namespace mnotelengths

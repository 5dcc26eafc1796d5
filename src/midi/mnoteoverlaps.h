// Delete Doubles, Delete Overlaps (mono and poly), Restrict Polyphony and Pedals To Note Length:
// how a part's notes overlap in time, tidied up as commands.
#pragma once

#include <cstdint>

class MCommandBuilder;
class MEditContext;
class MEvent;

namespace mnoteoverlaps {
// Exactly notes (selected or not): of notes with one start, key and channel the first in list order
// stays.
void deleteDoubles(MCommandBuilder& builder, MEvent* part);
// Mono: a note ends where the next note of its key (any channel) starts inside it. Poly: the notes
// sounding at each new start end there (12 ticks where they would vanish). False when a second
// walk could not be made.
bool deleteOverlaps(MCommandBuilder& builder, MEditContext& context, bool selectedOnly, bool mono);
// Wherever more than `voices` notes sound at once the oldest are cut short, or removed where they
// would keep no length.
bool restrictPolyphony(MCommandBuilder& builder, MEditContext& context, bool selectedOnly, int32_t voices);
// The notes of a channel that end while its sustain pedal is down reach to the pedal's release; the
// pedal-down controllers go, the releases stay.
void pedalsToNoteLength(MCommandBuilder& builder, MEditContext& context, bool selectedOnly);
} // namespace mnoteoverlaps

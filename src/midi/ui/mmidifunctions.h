// The functions of the MIDI menu (quantize and its bookkeeping, lengths, overlaps, keys and
// velocities, reverse, deleting): which parts they work on (the
// selected MIDI parts of the project window, or the parts of a MIDI editor and its selected notes),
// run as one undo step named after the function; and the "Edit" commands that open MIDI editors.
#pragma once

#include <cstdint>
#include <vector>

class GAction;
class MEditContextOwner;
class MEvent;
class MMidiPartEvent;
class MMidiTrackEvent;
class PDrumMap;
class MMidiQuantize;
class TTimeDomain;

namespace mmidifunctions {
// 1 done (or nothing to change, or available when checking), 0 not one of its commands (or not
// available), -1 what it needs is missing.
int32_t handleMidiFunction(MEditContextOwner& owner, GAction& action, bool checkOnly);
// The project window's selected MIDI parts that hold events, in track order.
void collectSelectedParts(MEvent* root, std::vector<MMidiPartEvent*>& parts);
// A new empty MIDI part named after the named object (no name without one) in the domain, for a
// track; null for other targets.
MEvent* createMidiPart(MEvent* target, const char* name, const TTimeDomain& domain);
// Whether one of the owner's contexts yields an event.
bool hasEventsToEdit(MEditContextOwner& owner);
// The project's length snap; false without a project.
bool getLengthSnap(MEditContextOwner& owner, MMidiQuantize& snap);
// The number of voices Restrict Polyphony keeps (0: cancelled); tests install their own answer,
// null restores the prompt.
using VoicesPrompt = int32_t (*)();
void setVoicesPrompt(VoicesPrompt prompt);
// The drum map a MIDI track that uses one plays through (null: none); the project installs it.
using DrumMapLookup = PDrumMap* (*)(MMidiTrackEvent& track);
void setDrumMapLookup(DrumMapLookup lookup);
} // namespace mmidifunctions

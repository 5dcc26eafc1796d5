// Merge Midi in Loop's model side: which MIDI track receives the merged part, and the rendering of
// a track's MIDI between two times into a part (without MIDI effects: what the track's own parts
// play there).
#pragma once

class MContext;
class MMidiPartEvent;
class MMidiTrackEvent;
class MRoot;

namespace mmidimerge {
// The first selected MIDI track in track order (folders searched too); null when none is selected.
// `anyMidiTrack` tells whether the project has a MIDI track at all.
MMidiTrackEvent* findTarget(MRoot* root, bool& anyMidiTrack);
// Copies of the MIDI events that the track's unmuted parts start between the times (seconds; from
// included, to excluded), placed in the part, which starts at `from`; notes are cut at `to`. The
// track context is the track's; the part need not be inserted yet.
void renderInto(MContext& trackContext, MMidiTrackEvent& track, MMidiPartEvent& into, double from, double to);
} // namespace mmidimerge

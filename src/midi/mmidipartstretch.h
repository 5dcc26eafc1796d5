// Sizing a MIDI part with time stretch: one edge moves, and the events inside keep their places
// relative to the part, notes growing or shrinking with it.
#pragma once

class MCommandBuilder;
class MContext;
class MEvent;

namespace mmidipartstretch {
// Moves the start (startEdge) or the end of the part to the time in seconds and scales its events
// from the old start; a part whose node other parts share gets its own copy first. False for
// anything but a MIDI part, and when the old or the new length is not above 0 (nothing to scale by).
bool stretchTo(MEvent* event, MContext* context, MCommandBuilder& builder, double seconds, bool startEdge);
} // namespace mmidipartstretch

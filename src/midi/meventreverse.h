// Reverse and Delete Controllers: a part's MIDI events mirrored in time, or its controller-like
// events removed, gathered as commands.
#pragma once

class MCommandBuilder;
class MEditContext;
class MEvent;

namespace meventreverse {
// Every MIDI event (only selected ones with selectedOnly) moves to the mirror of its start within
// the span from the first start to the last; lengths stay.
void reverseEvents(MCommandBuilder& builder, MEditContext& context, bool selectedOnly);
// Poly pressure, controllers, aftertouch and pitch bend go, selected or not.
void deleteControllers(MCommandBuilder& builder, MEvent* part);
} // namespace meventreverse

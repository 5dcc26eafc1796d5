// Logical Preset: the current logical preset run over the MIDI events of each part; its Copy and
// Extract functions get one new track per source track and one new part per part to fill.
#pragma once

class MCommandBuilder;
class MEditContext;

namespace mlogicalpresetrun {
// Once per part; then once with no context to end the run. Only selected events with selectedOnly,
// except for the Select function, which sees every event. An invalid preset is dropped (the next
// use makes a fresh one) and changes nothing.
void applyLogicalPreset(MCommandBuilder& builder, MEditContext* context, bool selectedOnly);
} // namespace mlogicalpresetrun

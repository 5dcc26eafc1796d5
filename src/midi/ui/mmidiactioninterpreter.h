// MMidiActionInterpreter: the project actions of the MIDI model that no edit methods serve: "Merge
// Midi" (Merge Midi in Loop) renders a MIDI track between the locators into a new part "Merged".
#pragma once

#include <cstdint>

#include "engine/mprojectactioninterpreter.h"

class TTime;

// One instance, registered at start-up (the initialiser "MMidiActionInterpreter"); the registry
// owns it. Main thread.
class MMidiActionInterpreter : public MActionInterpreter {
public:
    // 0 for any action but "MIDI"/"Merge Midi", else what mergeMidiInLoop answers.
    int32_t interpret(MEditContextOwner* owner, GAction* action, bool query) override;

    // -1 when the left locator lies after the right one; 0 without a MIDI track or when the options
    // were cancelled; 1 when available (query) or done. The target is the first selected MIDI track,
    // or a new one at the end of the track list; one undo step "Merge Midi in Loop".
    static int32_t mergeMidiInLoop(MEditContextOwner* owner, GAction* action, bool query, const TTime& left,
                                   const TTime& right);
    // Adds the interpreter to the registry; true.
    static bool registerInterpreter();
};

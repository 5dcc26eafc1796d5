// MMidiTrackEditMethods: how a MIDI track's lane takes part in the generic edits: it holds MIDI
// parts, and the draw tool makes new ones.
#pragma once

#include "engine/meventeditmethods.h"

// One shared instance, made on first use and kept until the end of the run; stateless, main thread.
class MMidiTrackEditMethods : public MEventEditMethods {
public:
    static MMidiTrackEditMethods& getInstance();

    // MIDI parts only.
    bool acceptsObject(CmObject* object) override;
    // A new empty MIDI part named after the context's track, not inserted; the caller places it.
    MEvent* createEvent(MContext* context, int32_t kind) override;
    // Time-stretch sizing of a MIDI part: mode 0 moves the start, 1 the end, to the time in seconds.
    bool sizeStretched(MEvent* event, MContext* context, MCommandBuilder& builder, double size, int32_t mode) override;
};

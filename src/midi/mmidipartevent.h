// MMidiPartEvent: a part on a MIDI track; its node holds the part's MIDI events.
#pragma once

#include "engine/mpartevent.h"

// Reference counted as an event; held by the track's node. Main thread.
class MMidiPartEvent : public MPartEvent {
    OX_CLASS(MMidiPartEvent, MPartEvent)
public:
    // Without a node: the form the factory reads from a file.
    MMidiPartEvent() = default;
    // An empty part whose new node carries the name (a new part is named after its track).
    explicit MMidiPartEvent(const char* name);
    MMidiPartEvent(const MMidiPartEvent& other) = default;

    // Semitones the part's notes sound shifted by.
    int16_t getTranspose() const { return transpose_; }
    void setTranspose(int16_t transpose) { transpose_ = transpose; }

private:
    int16_t transpose_ = 0;
};

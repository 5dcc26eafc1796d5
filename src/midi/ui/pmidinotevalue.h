// PMidiNoteValue: a MIDI key 0..127 shown as its note name ("C3" is key 60).
#pragma once

#include "frame/values/uvalue.h"

// Same owner and thread as every value.
class PMidiNoteValue : public UIntValue {
    OX_CLASS(PMidiNoteValue, UIntValue)
public:
    PMidiNoteValue() : UIntValue(0, 127) {}

    void getText(CmCString& out) const override;
    void getTextForValue(int32_t value, CmCString& out) override;
    // A note name ("F#2", "Bb-1") or a key number.
    void setText(const char* text) override;
};

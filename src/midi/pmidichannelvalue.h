// PMidiChannelValue, a choice of MIDI channel ("ANY" or 1..16), and PEffectListValue, the choice of
// MIDI effect module for a channel slot.
#pragma once

#include <cstdint>

#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"

// -1 (shown "ANY": events keep their own channel) or 0..15 (shown 1..16). Shared like every value;
// main thread.
class PMidiChannelValue : public UIntValue {
    OX_CLASS(PMidiChannelValue, UIntValue)
public:
    PMidiChannelValue();
    PMidiChannelValue(const PMidiChannelValue& other) = default;

    void getText(CmCString& out) const override;
    // 1..16 choose that channel, anything else "ANY"; a user change.
    void setText(const char* text) override;
};

// "No Effect" first, then every offered module of the MIDI effect category, by name. Shared like
// every value; main thread.
class PEffectListValue : public UStringListValue {
    OX_CLASS(PEffectListValue, UStringListValue)
public:
    PEffectListValue();
    PEffectListValue(const PEffectListValue& other) = default;

    // Lists the modules anew; the chosen name stays chosen when it is still offered.
    void rebuild();
    // The chosen module's name, "No Effect" when nothing is chosen.
    const char* getChosenName() const;
};

// PMidiChannelValue, a choice of MIDI channel ("ANY" or 1..16); PMidiPanVolumeValue, a control's
// value that can be switched between a channel's pan and its volume; and PEffectListValue, the
// choice of MIDI effect module for a channel slot.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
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

// Stands for another value (its target) in every number, and shows the text of a third (its text
// source) when it has one. Both are held; the views that use it decide what they are. Shared like
// every value; main thread.
class PMidiPanVolumeValue : public UValue {
    OX_CLASS(PMidiPanVolumeValue, UValue)
public:
    PMidiPanVolumeValue() = default;
    PMidiPanVolumeValue(const PMidiPanVolumeValue& other) = default;

    void setTargetValue(UValue* value) { target_ = FRef<UValue>::retain(value); }
    UValue* getTargetValue() const { return target_.get(); }
    void setTextSource(UValue* value) { textSource_ = FRef<UValue>::retain(value); }

    void setValue(int32_t value) override;
    int32_t getValue() const override;
    int32_t getMin() const override;
    int32_t getMax() const override;
    // The range is the target's.
    void setMin(int32_t) override {}
    void setMax(int32_t) override {}
    void setNotifying(bool notifying) override;
    void setUserValue(int32_t value) override;
    void beginEdit() override;
    void endEdit() override;
    bool isEditing() const override;
    void increment() override;
    void decrement() override;
    void getText(CmCString& out) const override;
    void setText(const char* text) override;

private:
    // Where the text comes from and goes to: the text source, else the target.
    UValue* textValue() const { return textSource_ ? textSource_.get() : target_.get(); }

    FRef<UValue> target_;
    FRef<UValue> textSource_;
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

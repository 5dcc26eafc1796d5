// MLockValue, the value behind the lock fields of the event controllers and the "Lock Event
// Attributes" preference: a mask of position (bit 0), size (bit 1) and other attributes (bit 2).
#pragma once

#include <cstdint>

#include "frame/values/uvalue.h"

class MEvent;

// Reference counted like every value; main thread.
class MLockValue : public UValue {
    OX_CLASS(MLockValue, UValue)
public:
    static constexpr int32_t kPosition = 0x1;
    static constexpr int32_t kSize = 0x2;
    static constexpr int32_t kOthers = 0x4;
    static constexpr int32_t kAll = kPosition | kSize | kOthers;

    // The class factory's value allows the empty mask.
    MLockValue() : MLockValue(true) {}
    // Without the empty mask at least one lock stays set (the minimum is 1).
    explicit MLockValue(bool emptyAllowed) : emptyAllowed_(emptyAllowed) {}
    MLockValue(const MLockValue& other) = default;

    // Clamped to the range; a different mask is announced (change 1).
    void setValue(int32_t value) override;
    int32_t getValue() const override { return mask_; }
    int32_t getMin() const override { return emptyAllowed_ ? 0 : 1; }
    int32_t getMax() const override { return kAll; }
    // " - " for no lock, else the locked attributes joined by " + ".
    void getText(CmCString& out) const override;

    // The mask of the event's lock flags (position 0x8, size 0x40, others 0x4000).
    void setFromEvent(const MEvent* event);

private:
    int32_t mask_ = 0;
    bool emptyAllowed_;
};

// PParamEvent: a parameter change of the automation as an event: the node it is for, the
// parameter's tag and a straight ramp of its normalized value from the start to the end.
#pragma once

#include <cstdint>

#include "devices/pevent.h"

// Reference-counted like every event; made by the automation and queued for the node it targets.
class PParamEvent : public PEvent {
    OX_CLASS(PParamEvent, PEvent)
public:
    PParamEvent() = default;
    PParamEvent(CmObject* target, int32_t tag, float startValue, float endValue)
        : target(target), tag(tag), startValue(startValue), endValue(endValue)
    {
    }
    PParamEvent(const PParamEvent& other) = default;

    // The value at a time of the ramp (the start value for a ramp without length).
    float valueAt(double time) const;
    // The values follow the edges along the ramp.
    void moveStart(double d) override;
    void trimEnd(double d) override;

    CmObject* target = nullptr; // the node; not retained
    int32_t tag = 0;
    float startValue = 0.0f;
    float endValue = 0.0f;
};

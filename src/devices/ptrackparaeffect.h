// TrackParaEffect, the track-parameter effect in slot 0 of every MIDI mixer channel, and
// InputTransformer, the effect that looks at what a channel's track receives.
#pragma once

#include <cstdint>

#include "devices/pmidieffectbase.h"

class PEvent;

// Held by its channel in slot 0. It has no settings of its own yet, so none is active and every
// event passes through unchanged.
class TrackParaEffect : public PMidiEffectBase {
    OX_CLASS(TrackParaEffect, PMidiEffectBase)
public:
    static constexpr const char* kEffectName = "TrackParameter";

    TrackParaEffect() : TrackParaEffect(nullptr) {}
    explicit TrackParaEffect(PMidiChannel* channel) : PMidiEffectBase(kEffectName, channel, 0, true, false) {}
    TrackParaEffect(const TrackParaEffect& other) = default;

    // Whether any of its settings changes what passes.
    bool isAnyActive() const { return false; }
};

// Held by its channel, saved with it, never wired into the chain. It has no conditions yet, so it
// swallows nothing.
class InputTransformer : public PMidiEffectBase {
    OX_CLASS(InputTransformer, PMidiEffectBase)
public:
    static constexpr int32_t kSwallowed = 2;

    InputTransformer() : InputTransformer(nullptr) {}
    explicit InputTransformer(PMidiChannel* channel) : PMidiEffectBase("Input Transformer", channel, 0, false, false) {}
    InputTransformer(const InputTransformer& other) = default;

    // kSwallowed when the event is to go no further, else 0.
    int32_t transform(PEvent*) const { return 0; }
};

// TEngineClick: the metronome's audio click through the audio engine library's built-in click
// sounds, placed at the sample position of the click's clock time.
#pragma once

#include "transport/tmetronomehost.h"

class TGTransport;

// Called on the transport's timer thread; the engine calls queue the click without waiting.
class TEngineClick : public TClickSound {
public:
    // The metronome's volume range; the engine's click volume runs 0 to 127.
    static constexpr int32_t kMaxVolume = 0x7FFF;

    explicit TEngineClick(const TGTransport& transport) : transport_(transport) {}

    void prepare(int32_t volume) override;
    void click(int32_t low, double clockTime, bool immediate) override;
    void silence() override;

    // A metronome volume on the engine's scale.
    static int32_t engineVolume(int32_t volume);

private:
    const TGTransport& transport_;
};

// TEngineClick: the engine's click calls.
#include "transport/tengineclick.h"

#include <algorithm>

#include "transport/tgtransport.h"
#include "vurovo/vurovo.h"

int32_t TEngineClick::engineVolume(int32_t volume)
{
    // Scaled, not clamped: a level of half the range is half as loud, not full.
    return std::clamp(volume, 0, kMaxVolume) * 127 / kMaxVolume;
}

void TEngineClick::prepare(int32_t volume)
{
    (void)SM_makeClick(0, 0, kMaxVolume, kMaxVolume);
    (void)SM_setClickVolume(engineVolume(volume));
}

void TEngineClick::click(int32_t low, double clockTime, bool immediate)
{
    if (immediate) {
        // The count-in sounds while the transport rests: placed on the engine's own clock.
        (void)SM_clickInStop(low, static_cast<int32_t>(SM_samplePosAtNanoSeconds(clockTime * 1e9)));
        return;
    }
    const double playTime = transport_.playTimeOfClockTime(clockTime);
    (void)SM_click(low, static_cast<int32_t>(transport_.getSampleRate() * playTime));
}

void TEngineClick::silence() { (void)SM_click(-1, 0); }

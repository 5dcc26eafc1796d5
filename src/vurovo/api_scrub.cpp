// SM_ functions of scrubbing.
#include "vurovo/diskstreamer.h"
#include "vurovo/engine.h"
#include "vurovo/vurovo.h"

using vurovo::Engine;

extern "C" {

SM_Bool SM_scrubFeedStart(int32_t channel, int64_t position, SM_Feeder feeder)
{
    Engine& e = Engine::get();
    std::lock_guard lock(e.config);
    if (!e.isOpen() || channel < 0 || channel >= e.channelCount)
        return 0;
    const bool stereo = e.channels[channel].stereo && channel + 1 < e.channelCount;
    if (!e.scrubber.start(channel, stereo, position, feeder))
        return 0;
    e.disk->wake();
    return 1;
}

int64_t SM_scrubFeedSetTime(int64_t position)
{
    vurovo::Scrubber& scrub = Engine::get().scrubber;
    if (position >= 0)
        scrub.setTarget(position);
    return scrub.position();
}

SM_Bool SM_scrubFeedEnd(void)
{
    Engine& e = Engine::get();
    std::lock_guard lock(e.config);
    e.scrubber.end();
    return 1;
}

// The engine's and the disk side's threads do the scrub's work; nothing is left for the caller.
SM_Bool SM_periodic(void) { return 1; }

double SM_getScrubResponse(void) { return Engine::get().scrubber.response(); }

SM_Bool SM_setScrubResponse(double response)
{
    if (!(response > 0))
        return 0;
    Engine::get().scrubber.setResponse(response);
    return 1;
}

} // extern "C"

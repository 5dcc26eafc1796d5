// SM_ functions of recording: arming, record files and formats, punching in and out.
#include "vurovo/diskstreamer.h"
#include "vurovo/engine.h"
#include "vurovo/vurovo.h"

using vurovo::Engine;

namespace {
Engine& api_recordEngine() { return Engine::get(); }
}

extern "C" {

SM_Bool SM_setRecordCallback(SM_RecordCallback callback)
{
    api_recordEngine().recordCallback.store(callback);
    return 1;
}

SM_Bool SM_record_enable(int32_t on, int32_t channel)
{
    Engine& e = api_recordEngine();
    {
        std::lock_guard lock(e.config);
        if (channel < 0 || channel >= e.channelCount)
            return 0;
        if (on && e.streams[channel].recordFd.load() < 0)
            return 0;
        e.streams[channel].armed.store(on != 0);
    }
    // Disarming a recording channel ends its take.
    if (!on) {
        bool accepted = false;
        e.punch(false, &channel, 1, &accepted);
    }
    return 1;
}

int32_t SM_record(int32_t on, int32_t mask)
{
    int list[32];
    bool accepted[32];
    int count = 0;
    for (int c = 0; c < 32; ++c)
        if (uint32_t(mask) & (1u << c))
            list[count++] = c;
    api_recordEngine().punch(on != 0, list, count, accepted);
    uint32_t result = 0;
    for (int i = 0; i < count; ++i)
        if (accepted[i])
            result |= 1u << list[i];
    return static_cast<int32_t>(result);
}

SM_Bool SM_recordTracks(int32_t on, uint32_t* words)
{
    if (!words)
        return 0;
    int list[SM_MAX_CHANNELS];
    bool accepted[SM_MAX_CHANNELS];
    int count = 0;
    for (int c = 0; c < SM_MAX_CHANNELS; ++c)
        if (words[c / 32] & (1u << (c % 32)))
            list[count++] = c;
    api_recordEngine().punch(on != 0, list, count, accepted);
    // The words come back with the channels that did not follow cleared.
    for (int i = 0; i < count; ++i)
        if (!accepted[i])
            words[list[i] / 32] &= ~(1u << (list[i] % 32));
    return count > 0 ? 1 : 0;
}

SM_Bool SM_set_recfile(const char* path, int32_t dataOffset, int32_t channel)
{
    return api_recordEngine().setRecordFile(path, dataOffset, channel) ? 1 : 0;
}

SM_Bool SM_setRecordFormat(int32_t format, int32_t isFloat)
{
    return api_recordEngine().setRecordFormat(format, isFloat != 0) ? 1 : 0;
}

SM_Bool SM_setRecordReverseEndian(int32_t on)
{
    api_recordEngine().setRecordBigEndian(on != 0);
    return 1;
}

int32_t SM_getRecordTriggerSamples(void) { return static_cast<int32_t>(api_recordEngine().lastTrigger.load()); }

int32_t SM_getTrackRecordTriggerSamples(int32_t channel)
{
    Engine& e = api_recordEngine();
    if (channel < 0 || channel >= SM_MAX_CHANNELS)
        return 0;
    return static_cast<int32_t>(e.streams[channel].triggerPosition.load());
}

SM_Bool SM_releaseFile(int32_t)
{
    api_recordEngine().disk->closePlaybackFiles();
    return 1;
}

} // extern "C"

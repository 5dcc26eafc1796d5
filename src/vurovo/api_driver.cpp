// SM_ functions of opening, drivers, time and transport.
#include "vurovo/engine.h"
#include "vurovo/systemlog.h"
#include "vurovo/vurovo.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

using vurovo::Engine;

namespace {

Engine& engine() { return Engine::get(); }

// Copies text into a caller's buffer of `size` bytes, always terminated.
void copyText(const std::string& text, char* out, size_t size)
{
    if (!out || size == 0)
        return;
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

const int32_t kRates[SM_SAMPLE_RATE_BITS] = SM_SAMPLE_RATE_TABLE;

} // namespace

extern "C" {

SM_Bool SM_open(const SM_OpenRecord* record)
{
    if (!record)
        return 0;
    // The read-ahead follows SM_setPreload; the record's stream memory needs no pool of its own.
    return engine().open(record->channels) ? 1 : 0;
}

SM_Bool SM_close(void)
{
    engine().close();
    return 1;
}

SM_Bool SM_setZORBDriver(const char* name, intptr_t)
{
    std::string error;
    return name && engine().selectDriver(name, error) ? 1 : 0;
}

SM_Bool SM_resetZORBDriver(void)
{
    Engine& e = engine();
    std::string error;
    return e.selectDriver(e.driverName(), error) ? 1 : 0;
}

SM_Bool SM_getZORBError(char* text, int32_t size)
{
    const std::string error = engine().lastError();
    copyText(error, text, size > 0 ? size_t(size) : 0);
    return error.empty() ? 0 : 1;
}

SM_Bool SM_suspendZORBDriver(void)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    if (!e.isOpen() || !e.driver)
        return 0;
    e.running.store(false);
    e.driver->close();
    return 1;
}

SM_Bool SM_resumeZORBDriver(void)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    if (!e.isOpen() || !e.driver)
        return 0;
    std::string error;
    return e.driver->open(e, e.sampleRate, e.blockSize, error) && e.driver->actualSampleRate() == e.sampleRate ? 1 : 0;
}

int32_t SM_getZORBDriverNames(char (*names)[32], int32_t count)
{
    const auto list = Engine::driverNames();
    int32_t n = 0;
    for (const auto& name : list) {
        if (!names || n >= count)
            break;
        copyText(name, names[n++], 32);
    }
    return n;
}

SM_Bool SM_getCurrentZORBDriverName(char* name)
{
    copyText(engine().driverName(), name, 32);
    return 1;
}

SM_Bool SM_callZORBControlPanel(void)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    return e.driver && e.driver->openControlPanel() ? 1 : 0;
}

SM_Bool SM_canZORBMonitor(void)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    return e.driver && e.driver->canMonitor() ? 1 : 0;
}

SM_Bool SM_setZORBMonitor(int16_t on) { return engine().setDirectMonitor(on != 0) ? 1 : 0; }

// Advice on the system's set-up: whether the engine's threads may ask for real-time priority.
SM_Bool SM_getOptimizationInfoString(char* text, int32_t size)
{
    rlimit limit{};
    const bool realTime = ::geteuid() == 0 || (::getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur > 0);
    // Short: it stands on the splash's status line.
    copyText(realTime ? "Real-time audio" : "No real-time audio (rtprio)", text, size > 0 ? size_t(size) : 0);
    return 1;
}

// Read-ahead memory follows SM_setPreload; the sizes are only checked.
SM_Bool SM_setIoMemory(int32_t channelMemory, int32_t diskBufferSize)
{
    return channelMemory > 0 && diskBufferSize > 0 ? 1 : 0;
}

SM_Bool SM_setAudioProcess(int32_t, int32_t) { return 1; } // one processor runs all audio

SM_Bool SM_set_reference(SM_Reference* reference)
{
    Engine& e = engine();
    e.reference.store(reference);
    if (reference)
        __atomic_store_n(&reference->position, static_cast<int32_t>(e.playPosition.load()), __ATOMIC_RELAXED);
    return 1;
}

int32_t SM_error(int32_t* systemCode)
{
    Engine& e = engine();
    const int flags = e.takeStatus();
    if (systemCode)
        *systemCode = (flags & SM_FLAG_SYSTEM_ERROR) ? e.systemError.load() : 0;
    return flags;
}

SM_Bool SM_setLogCallback(SM_LogCallback callback)
{
    vurovo::setLogCallback(callback);
    return 1;
}

int32_t SM_getSampleRates(int32_t* rate, int32_t)
{
    Engine& e = engine();
    if (rate)
        *rate = e.sampleRate;
    int32_t mask = 0;
    for (int i = 0; i < SM_SAMPLE_RATE_BITS; ++i)
        if (!e.driver || e.driver->supportsRate(kRates[i]))
            mask |= 1 << i;
    return mask;
}

SM_Bool SM_setSampleRate(int32_t rate) { return engine().setSampleRate(rate) ? 1 : 0; }

SM_Bool SM_getClockSources(SM_ClockSource* sources, int32_t* count)
{
    if (!count)
        return 0;
    if (*count > 0 && sources) {
        sources[0] = SM_ClockSource{};
        copyText("Internal", sources[0].name, sizeof sources[0].name);
        *count = 1;
    } else {
        *count = 0;
    }
    return 1;
}

SM_Bool SM_setClockSource(int32_t index) { return index == 0 ? 1 : 0; }

SM_Bool SM_getLatencies(int32_t* input, int32_t* output)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    if (input)
        *input = e.driver ? e.driver->inputLatency() : 0;
    if (output)
        *output = e.driver ? e.driver->outputLatency() : 0;
    return e.driver ? 1 : 0;
}

int32_t SM_getBlockSize(void) { return engine().blockSize; }

int32_t SM_getBlockSlices(void) { return 1; }

double SM_getCurrentBlockNanoSeconds(void) { return engine().blockNanos.load(); }

double SM_getNanoSeconds(void) { return engine().nanoNow(); }

double SM_samplePosAtNanoSeconds(double nanoSeconds) { return engine().samplePosAt(nanoSeconds); }

SM_Bool SM_startAt(double nanoSeconds)
{
    if (!engine().isOpen())
        return 0;
    engine().startAt(nanoSeconds);
    return 1;
}

SM_Bool SM_startNow(void) { return SM_startAt(engine().nanoNow()); }

SM_Bool SM_stop(void)
{
    engine().stop();
    return 1;
}

SM_Bool SM_posit(int32_t position) { return engine().locate(position) ? 1 : 0; }

SM_Bool SM_locateParamFeeder(int32_t)
{
    engine().dropScheduled(0, 0, 0, true);
    return 1;
}

int32_t SM_getPosition(void) { return static_cast<int32_t>(engine().blockPosition.load()); }

int32_t SM_get_samplepos(void) { return static_cast<int32_t>(engine().playPosition.load()); }

SM_Bool SM_lockAudioProcessing(int32_t on)
{
    engine().lockProcessing(on != 0);
    return 1;
}

SM_Bool SM_setAudioPriority(int32_t priority)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    if (e.driver)
        e.driver->setPriority(priority);
    return 1;
}

SM_Bool SM_setFileCacheOptions(int32_t, int32_t) { return 1; } // reads and writes go through the page cache

SM_Bool SM_setPreload(int32_t frames) { return engine().setPreload(frames) ? 1 : 0; }

SM_Bool SM_forceAudioThread(int32_t) { return 1; } // the driver's thread always processes

int32_t SM_enableThreadedProcessing(int32_t on) { return engine().enableThreaded(on); }

int32_t SM_SetTimetest(int32_t on)
{
    engine().timetest.store(on != 0);
    return 1;
}

int32_t SM_GetActivity(float* processing, float* disk)
{
    Engine& e = engine();
    if (processing)
        *processing = e.processingLoad.load();
    if (disk)
        *disk = e.diskLoad.load();
    return e.overloads.exchange(0);
}

int32_t SM_processOffline(const SM_OfflineRequest* request)
{
    if (!request || request->endFrame < request->firstFrame)
        return 0;
    return engine().renderOffline(request->firstFrame, request->endFrame, request->progress);
}

} // extern "C"

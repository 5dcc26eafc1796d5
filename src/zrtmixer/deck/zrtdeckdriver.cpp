// The deck's driver switch, sample rate, and the driver's release while the program is in the
// background.
#include "zrtmixer/deck/zrtdeck.h"

#include <cmath>
#include <cstdio>

#include "aoperator/afxmanager.h"
#include "aoperator/ahostbusses.h"
#include "frame/base/utranslator.h"
#include "transport/tgtransport.h"
#include "zrtmixer/deck/zrtdeckservices.h"
#include "zrtmixer/zrtslotlayout.h"

namespace {

UTranslatableString kDriverNotActivated("Audio Engine Error: Could not activate ZORB Driver %s.");

// The rate the engine runs at now.
int32_t engineRate()
{
    int32_t rate = 0;
    (void)SM_getSampleRates(&rate, 1);
    return rate;
}

} // namespace

bool ZRTDeck::setDriver(const char* name)
{
    if (!isEngineOpen())
        return openPorts();
    const bool wasRunning = zrtdeck::stopTransport();
    TGTransport* transport = TGTransport::get();
    // The transport's thread must not start or locate the engine while its driver changes.
    if (transport)
        transport->lock();
    (void)SM_stop();
    running_.store(false);
    (void)SM_lockAudioProcessing(1);
    AFxManager& plugins = AFxManager::getInstance();
    plugins.suspendForDriverChange(SM_getBlockSize(), float(engineRate()));
    for (int32_t i = 0; i < getEngineChannelCount(); ++i)
        (void)SM_monitor(0, i);

    const bool switched = name ? SM_setZORBDriver(name, 0) != 0 : SM_resetZORBDriver() != 0;
    if (!switched) {
        char text[135] = {};
        (void)SM_getZORBError(text, sizeof text);
        if (!text[0])
            std::snprintf(text, sizeof text, kDriverNotActivated.getText(), name ? name : "");
        zrtdeck::alert("%s", text);
        (void)SM_lockAudioProcessing(0);
        if (transport)
            transport->unlock();
        return false;
    }

    int32_t channelMemory = 0;
    int32_t diskBufferSize = 0;
    getBufferSettings(channelMemory, diskBufferSize);
    (void)SM_setIoMemory(getEngineChannelCount() * channelMemory, diskBufferSize);
    // The new driver may run at another rate: the deck and the transport follow it.
    const int32_t rate = engineRate();
    sampleRate_.store(rate);
    if (transport)
        transport->setSampleRate(float(rate));
    (void)plugins.resumeAfterDriverChange(SM_getBlockSize(), float(rate), false);
    AHostBusses::getInstance().rebuild();
    (void)rebuildSlots(false);
    (void)SM_lockAudioProcessing(0);
    if (transport)
        transport->unlock();
    zrtdeck::relocateTransport(wasRunning);
    return true;
}

bool ZRTDeck::suspend(bool applicationFocus)
{
    if (applicationFocus && releaseHardware_) {
        wasRunningAtSuspend_ = zrtdeck::stopTransport();
        (void)SM_suspendZORBDriver();
    }
    return true;
}

bool ZRTDeck::resume(bool applicationFocus)
{
    if (applicationFocus && releaseHardware_) {
        (void)SM_resumeZORBDriver();
        zrtdeck::relocateTransport(wasRunningAtSuspend_);
        wasRunningAtSuspend_ = false;
    }
    return true;
}

int32_t ZRTDeck::setSampleRate(float rate)
{
    if (!std::isfinite(rate) || rate < 1.0f || rate > 1.0e6f)
        return 0;
    if (!applySampleRate(rate))
        return 0;
    AFxManager::getInstance().setSampleRate(rate);
    return 1;
}

bool ZRTDeck::applySampleRate(float rate)
{
    const bool wasRunning = zrtdeck::isTransportRunning();
    (void)SM_lockAudioProcessing(1);
    const int32_t wanted = int32_t(std::lround(rate));
    const bool taken = SM_setSampleRate(wanted) != 0;
    const int32_t actual = engineRate();
    sampleRate_.store(actual);
    if (TGTransport* transport = TGTransport::get())
        transport->setSampleRate(float(actual));
    (void)SM_lockAudioProcessing(0);
    zrtdeck::relocateTransport(wasRunning);
    return taken && actual == wanted;
}

int32_t ZRTDeck::getFreeCount(int32_t kind) const
{
    switch (kind) {
    case 1:
        return zrtslots::kAudioSlots - getEngineChannelCount();
    case 4:
        return (zrtslots::kSlotCount - zrtslots::kFirstGroupSlot - AHostBusses::getInstance().countRows()) / 2;
    default:
        return 0;
    }
}

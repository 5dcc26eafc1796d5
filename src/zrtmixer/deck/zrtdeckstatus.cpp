// The deck's idle tick: pending slot rebuilds, memory blocks the engine let go, and the engine's
// status flags turned into transport actions, time code states and alerts.
#include "zrtmixer/deck/zrtdeck.h"

#include <cstring>

#include "aoperator/ahostbusses.h"
#include "frame/base/utranslator.h"
#include "transport/tgtransport.h"
#include "zrtmixer/deck/zrtdeckservices.h"

namespace {

UTranslatableString kRateChanged("The samplerate has changed to %d Hz.");
UTranslatableString kRecordError("Audio Engine Record Error: %s");
UTranslatableString kNoMemory("Audio Engine Error: Not enough memory");
UTranslatableString kFileTooLong("The recorded file has become too long.");
UTranslatableString kDiskTooSlow(
    "Either the disk is too slow or the disk's buffer size is too small. Please check the device setup.");
UTranslatableString kNoInput("Audio Engine Error: No sound input");
UTranslatableString kNoOutput("Audio Engine Error: No sound output");
UTranslatableString kTooManySegments("Audio Engine Error: Too many audio segments");
UTranslatableString kSystemError("Audio Engine System Error: %s");

// A time code start locates this far after the received position: the engine needs the time.
constexpr int32_t kTimecodeStartLead = 2000;
// What a tick that ends at a slow disk leaves for the next one.
constexpr int32_t kFlagsAfterDiskTooSlow = SM_FLAG_NO_INPUT | SM_FLAG_NO_OUTPUT | SM_FLAG_TOO_MANY_SEGMENTS;

void locateTransportToSamples(int32_t position, double rate)
{
    if (TGTransport* transport = TGTransport::get())
        (void)transport->forceLocate(TTime(TTimeDomain::seconds(), position / rate));
}

} // namespace

void ZRTDeck::setTimecodeRead(bool on)
{
    (void)SM_setZORBTimeCodeRead(0, on ? 1 : 0);
    syncStatus_ = on ? "Idle" : "Offline";
    timecodeRead_ = on;
}

void ZRTDeck::pollEngine()
{
    if (needsRebuild()) {
        needsRebuild_.store(false);
        const bool wasRunning = zrtdeck::stopTransport();
        (void)SM_lockAudioProcessing(1);
        (void)rebuildSlots(true);
        (void)SM_lockAudioProcessing(0);
        zrtdeck::relocateTransport(wasRunning);
    }
    freeReleasedBuffers(false);
    int32_t systemCode = 0;
    const int32_t flags = SM_error(&systemCode) | pendingFlags_;
    if (!(flags & SM_FLAG_SYSTEM_ERROR) || !systemCode)
        systemCode = pendingCode_;
    pendingFlags_ = 0;
    pendingCode_ = 0;
    if (flags)
        handleStatusFlags(flags, systemCode);
}

void ZRTDeck::handleStatusFlags(int32_t flags, int32_t systemCode)
{
    TGTransport* transport = TGTransport::get();
    const double rate = sampleRate_.load();
    if (timecodeRead_) {
        if (flags & SM_FLAG_START) {
            locateTransportToSamples(SM_getZORBTimeCode() + kTimecodeStartLead, rate);
            if (transport)
                (void)transport->start();
            syncStatus_ = "Lock";
        }
        if ((flags & SM_FLAG_STOP) && zrtdeck::isTransportRunning()) {
            (void)zrtdeck::stopTransport();
            syncStatus_ = "Idle";
        }
        if ((flags & SM_FLAG_LOCATE_TIMECODE) && !zrtdeck::isTransportRunning()) {
            locateTransportToSamples(SM_getZORBTimeCode(), rate);
            syncStatus_ = "Idle";
        }
    }
    if (flags & SM_FLAG_RATE_CHANGED) {
        int32_t current = 0;
        (void)SM_getSampleRates(&current, 1);
        if (current != int32_t(rate)) {
            zrtdeck::alert(kRateChanged.getText(), int(current));
            (void)setSampleRate(float(current));
        }
    }
    if (flags & SM_FLAG_DRIVER_RESET) {
        AHostBusses& busses = AHostBusses::getInstance();
        const bool portsPending = busses.getStateFlag();
        (void)resetDriver();
        if (!portsPending)
            busses.refreshPorts();
    }
    if ((flags & SM_FLAG_OUT_OF_SYNC) && zrtdeck::isTransportRunning()) {
        (void)zrtdeck::stopTransport();
        zrtdeck::relocateTransport(true);
    }
    if (flags & SM_FLAG_NO_MEMORY)
        zrtdeck::alert("%s", kNoMemory.getText());
    if (flags & SM_FLAG_FILE_TOO_LONG) {
        zrtdeck::alert("%s", kFileTooLong.getText());
    } else if (flags & SM_FLAG_DISK_TOO_SLOW) {
        (void)zrtdeck::stopTransport();
        const char* text = (flags & SM_FLAG_SYSTEM_ERROR) ? std::strerror(systemCode) : kDiskTooSlow.getText();
        zrtdeck::alert(kRecordError.getText(), text);
        // The rest waits for the next tick: one alert at a time, and none lost.
        pendingFlags_ = flags & kFlagsAfterDiskTooSlow;
        return;
    }
    if (flags & SM_FLAG_NO_INPUT)
        zrtdeck::alert("%s", kNoInput.getText());
    if (flags & SM_FLAG_NO_OUTPUT)
        zrtdeck::alert("%s", kNoOutput.getText());
    if (flags & SM_FLAG_TOO_MANY_SEGMENTS) {
        zrtdeck::alert("%s", kTooManySegments.getText());
        (void)stop();
    }
    if (flags & SM_FLAG_SYSTEM_ERROR)
        zrtdeck::alert(kSystemError.getText(), std::strerror(systemCode));
}

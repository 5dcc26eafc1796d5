// The transport device's reactions: user changes of its values become transport requests, and
// the global transport's state changes come back into the values.
#include "transport/ttransportdevice.h"

#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "transport/tgtransport.h"
#include "transport/ttempotrack.h"

namespace {
TTime deviceReActionsSeconds(double value) { return TTime(TTimeDomain::seconds(), value); }
} // namespace

void TTransportDevice::update(CmObject* sender, int32_t code)
{
    if (auto* value = fCast<TValue>(sender)) {
        if (code == 1)
            handleValueChange(value);
        return;
    }
    if (sender && sender == transport() && code == 1)
        resync();
}

void TTransportDevice::syncButtons()
{
    stop_->setValue(running_ || countingIn_ ? 0 : 1);
    start_->setValue(running_ ? 1 : 0);
    forward_->setValue(windingForward_ ? 1 : 0);
    rewind_->setValue(windingBackward_ ? 1 : 0);
    record_->setValue(recording_ ? 1 : 0);
    if (running_)
        countingIn_ = false;
}

void TTransportDevice::startCountIn()
{
    countingIn_ = true;
    running_ = false;
    recording_ = true;
    windingForward_ = windingBackward_ = false;
    syncButtons();
    sendTo(precountClient_, "CountIn");
}

void TTransportDevice::stopCountIn()
{
    countingIn_ = false;
    running_ = false;
    recording_ = false;
    windingForward_ = windingBackward_ = false;
    syncButtons();
    sendTo(precountClient_, "CountInStop");
}

void TTransportDevice::computeCountInStart(TTime& time) const
{
    TGTransport* global = transport();
    if (!global)
        return;
    const double ticks = global->musicalOfSeconds(time.getSeconds());
    const int32_t at = int32_t(ticks + 1.0);
    TBarInfo info;
    int32_t start = at;
    if (TSignatureTrack* signature = global->getSignatureTrack()) {
        if (signature->getBarInfo(at, info))
            start = signature->getTickPosition(info.bar, 0, 0);
    } else {
        TSignatureTrack::fourFourBarInfo(at, info);
        start = info.bar * 4 * 480;
    }
    time = TTime(global->getMusicalDomain(), double(start));
}

// The hold rule of a start: an edited display position that still waits is where the start goes.
void TTransportDevice::followStartPositionHold(bool requirePassed)
{
    if (holdUntil_ > 0.0 && (!requirePassed || clockTime() > holdUntil_)) {
        holdUntil_ = 0.0;
        startPosition_ = displayTime_->getTime();
        transportLocate(startPosition_);
    } else {
        startPosition_ = time_->getTime();
    }
}

void TTransportDevice::handleValueChange(TValue* value)
{
    TGTransport* global = transport();
    if (global && global->getProcessingMode() == TTransportClient::kOffline) {
        // Offline rendering owns the transport; the buttons fall back to its state.
        syncButtons();
        return;
    }
    const int32_t tag = value->getTag();
    if (tag >= kSetButton && tag < kSetButton + 12) {
        if (markerDevice_ && value->getValue())
            markerDevice_->storeMarker(tag - kSetButton + 1);
        value->setValue(0);
        return;
    }
    if (tag >= kToButton && tag < kToButton + 12) {
        if (markerDevice_ && value->getValue())
            markerDevice_->locateToMarker(tag - kToButton + 1);
        value->setValue(0);
        return;
    }
    switch (tag) {
    case kStart: reactStart(); break;
    case kStop: reactStop(); break;
    case kRewind: reactWind(true); break;
    case kForward: reactWind(false); break;
    case kRecord: reactRecord(); break;
    case kPunchIn:
        if (global)
            global->setPunchIn(punchIn_->isOn());
        markModified();
        break;
    case kPunchOut:
        if (global) {
            global->setPunchOut(punchOut_->isOn());
            if (recording_ && stopAfterAutoPunchOut() && !punchOut_->isOn())
                global->setStopTime(-1.0, true);
        }
        markModified();
        break;
    case kCycle:
        if (global) {
            if (!recording_)
                global->setCycle(cycle_->isOn());
            cycle_->setValue(global->isCycleOn() ? 1 : 0);
        }
        markModified();
        break;
    case kTime: {
        if (recording_ || !global)
            break;
        const int32_t mode = global->getProcessingMode();
        if (mode == TTransportClient::kRealTime) {
            const bool wasRunning = requestedToRun();
            transportLocate(time_->getTime());
            if (wasRunning) {
                startPosition_ = time_->getTime();
                transportStart();
            }
        } else {
            // Any other mode (2 included) only locates: a position edit never starts playback
            // in a mode whose clock the device does not know.
            transportLocate(time_->getTime());
        }
        break;
    }
    case kDisplayTime: holdUntil_ = clockTime() + kHoldSeconds; break;
    case kTimeFormat:
        // A format chosen here goes to the transport; one that only follows the transport (resync)
        // changes nothing there.
        if (global && global->getDisplayDomain().getKind() != timeFormat_->getDomain().getKind()) {
            global->setDisplayFormat(timeFormat_->getDomain().getKind());
            markModified();
        }
        break;
    case kTempo:
        // The tempo interface holds no rehearsal tempo of its own yet; the value shows the tempo.
        break;
    case kSignature: break;
    case kPunchInTime:
        if (global)
            global->setPunchInTime(punchInTime_->getTime());
        markModified();
        break;
    case kPunchOutTime:
        if (global)
            global->setPunchOutTime(punchOutTime_->getTime());
        markModified();
        break;
    case kCycleLeftTime:
    case kCycleRightTime:
        if (!global)
            break;
        if (recording_) {
            cycleLeftTime_->setTime(global->getLeftLocator());
            cycleRightTime_->setTime(global->getRightLocator());
            break;
        }
        global->setLocators(cycleLeftTime_->getTime(), cycleRightTime_->getTime());
        if (tag == kCycleLeftTime)
            punchInTime_->setTimeAndReport(global->getLeftLocator());
        else
            punchOutTime_->setTimeAndReport(global->getRightLocator());
        markModified();
        break;
    case kSyncActive:
        if (modifiers() & 4) {
            syncActive_->setValue(syncActive_->isOn() ? 0 : 1);
            if (getHost())
                getHost()->openSetup("Sync Setup");
        } else {
            activateSync(syncActive_->isOn());
        }
        break;
    case kEditMode:
        if (global)
            global->deferChanged(1);
        break;
    case kNudgeUp: reactNudge(true); break;
    case kNudgeDown: reactNudge(false); break;
    case kMetronomeOn:
        if (modifiers() & 4) {
            metronomeOn_->setValue(metronomeOn_->isOn() ? 0 : 1);
            if (getHost())
                getHost()->openSetup("Metronome Setup");
        } else {
            activateMetronome(metronomeOn_->isOn());
            markModified();
        }
        break;
    case kMasterOn:
        if (modifiers() & 4) {
            masterOn_->setValue(masterOn_->isOn() ? 0 : 1);
            if (getHost())
                getHost()->executeCommand("Project", "Open MasterTrack");
        } else {
            markModified();
        }
        break;
    case kMarkerWindow:
        // The marker device has no window of its own yet.
        value->setValue(0);
        break;
    case kReturnToZero:
        if (value->getValue() && getHost())
            getHost()->executeCommand("Transport", "Return to Zero");
        break;
    case kGotoEnd:
        if (value->getValue() && getHost())
            getHost()->executeCommand("Transport", "Goto End");
        break;
    default:
        if (tag >= kMarkerButton && tag < kMarkerButton + 8)
            reactMarker(tag);
        break;
    }
}

void TTransportDevice::reactStart()
{
    if (precountClient_ && countingIn_) {
        stopCountIn();
        return;
    }
    if (!start_->isOn())
        return;
    if (windingForward_ || windingBackward_) {
        transportLocate(time_->getTime());
        transportStart();
        windingForward_ = windingBackward_ = false;
        return;
    }
    if (requestedToRun())
        return;
    followStartPositionHold(false);
    if (usePrePost_->isOn() && preRoll_->getSeconds() != 0.0)
        transportLocate(deviceReActionsSeconds(startPosition_.getSeconds() - preRoll_->getSeconds()));
    transportStart();
}

void TTransportDevice::reactStop()
{
    if (precountClient_ && countingIn_) {
        stopCountIn();
        return;
    }
    if (!stop_->isOn())
        return;
    TGTransport* global = transport();
    if (requestedToRun()) {
        transportStop();
        if (!windingForward_ && !windingBackward_) {
            if (returnToStartOnStop())
                time_->setTime(startPosition_);
            else if (global)
                time_->setTime(deviceReActionsSeconds(global->getPosition()));
        }
        transportLocate(time_->getTime());
        displayTime_->setSeconds(time_->getSeconds());
        windingForward_ = windingBackward_ = false;
        return;
    }
    if (windingForward_ || windingBackward_) {
        if (rewind_->isOn())
            rewind_->setUserValue(0);
        if (forward_->isOn())
            forward_->setUserValue(0);
        return;
    }
    if (global && global->getPosition() > startPosition_.getSeconds()) {
        time_->setTime(startPosition_);
        transportLocate(startPosition_);
        displayTime_->setSeconds(startPosition_.getSeconds());
    }
}

void TTransportDevice::reactWind(bool backward)
{
    bool& winding = backward ? windingBackward_ : windingForward_;
    bool& other = backward ? windingForward_ : windingBackward_;
    TIntValue* pressed = backward ? rewind_ : forward_;
    TIntValue* opposite = backward ? forward_ : rewind_;
    if (recording_) {
        winding = false;
        syncButtons();
        return;
    }
    if (pressed->isOn() || other) {
        if (!winding) {
            windStartClock_ = clockTime();
            windStartPosition_ = displayTime_->getSeconds();
            other = false;
            if (opposite->isOn())
                opposite->setValue(0);
            winding = true;
        }
        return;
    }
    if (winding) {
        const bool wasRunning = requestedToRun();
        transportLocate(deviceReActionsSeconds(displayTime_->getSeconds()));
        if (wasRunning)
            transportStart();
        winding = false;
    }
}

void TTransportDevice::reactRecord()
{
    TGTransport* global = transport();
    if (!record_->isOn() || running_) {
        if (countingIn_)
            stopCountIn();
        updateRecording();
        return;
    }
    windingForward_ = windingBackward_ = false;
    if (syncActive_->isOn())
        return;
    followStartPositionHold(true);
    TTime recordStart = startPosition_;
    if (recordFromLeftLocator_->isOn()) {
        recordStart = cycleLeftTime_->getTime();
        startPosition_ = recordStart;
    }
    if (global && stopAfterAutoPunchOut() && punchOut_->isOn() &&
        startPosition_.getSeconds() < cycleRightTime_->getSeconds()) {
        double stopAt = cycleRightTime_->getSeconds();
        if (usePrePost_->isOn())
            stopAt += postRoll_->getSeconds();
        global->setStopTime(stopAt, true);
    }
    if (precountClient_ && metronomeOn_->isOn() && !countingIn_) {
        FMessage question("IsPrecountActive");
        if (precountClient_->handleMessage(question) == 1) {
            TTime at = startPosition_;
            computeCountInStart(at);
            startPosition_ = at;
            locateTo(at);
            if (global)
                global->waitForCommands();
            startCountIn();
            return;
        }
    }
    if (countingIn_)
        stopCountIn();
    if (recordFromLeftLocator_->isOn()) {
        locateTo(recordStart);
        if (global)
            global->waitForCommands();
    }
    updateRecording();
}

void TTransportDevice::updateRecording()
{
    TGTransport* global = transport();
    if (record_->isOn() && !recording_) {
        if (running_) {
            if (global)
                global->queuePunchIn();
            recording_ = true;
        } else if (usePrePost_->isOn() && preRoll_->getSeconds() != 0.0) {
            followStartPositionHold(false);
            transportLocate(deviceReActionsSeconds(startPosition_.getSeconds() - preRoll_->getSeconds()));
            transportStart();
            if (global) {
                global->waitForCommands();
                global->schedulePunchInOnce(startPosition_.getSeconds());
            }
            running_ = true;
            recording_ = true;
        } else {
            sendTo(precountClient_, "WillRecord");
            startPosition_ = displayTime_->getTime();
            transportStart();
            if (global)
                global->queuePunchIn();
            running_ = true;
            recording_ = true;
        }
    } else if (!record_->isOn() && recording_) {
        if (deactivatePunchInOnStop()) {
            punchIn_->setValue(0);
            if (global)
                global->setPunchIn(false);
        }
        if (global)
            global->queuePunchOut();
        recording_ = false;
    }
    syncButtons();
}

void TTransportDevice::reactNudge(bool up)
{
    TIntValue* value = up ? nudgeUp_ : nudgeDown_;
    TGTransport* global = transport();
    if (recording_ || !value->isOn() || !global)
        return;
    value->setValue(0);
    const TTimeDomain& domain = global->getDisplayDomain();
    const TTime at(domain, time_->getTime().getValueIn(domain) + (up ? 1.0 : -1.0));
    time_->setTimeAndReport(at);
    displayTime_->setTime(at);
}

void TTransportDevice::reactMarker(int32_t tag)
{
    if (!markerDevice_)
        return;
    const int32_t number = tag - kMarkerButton + 1;
    if (modifiers() == 2)
        TMarkerDevice::storeMarkerInActiveProject(number);
    else
        TMarkerDevice::locateToMarkerInActiveProject(number);
}

void TTransportDevice::resync()
{
    TGTransport* global = transport();
    const bool wasRunning = running_;
    lastShownSeconds_ = -1.0;
    if (!requestedToRun())
        displayTime_->setSeconds(global->getPosition());
    cycle_->setValue(global->isCycleOn() ? 1 : 0);
    running_ = requestedToRun();
    recording_ = global->isRecording() || countingIn_;
    cycleLeftTime_->setTime(global->getLeftLocator());
    cycleRightTime_->setTime(global->getRightLocator());
    if (deactivatePunchInOnStop() && wasRunning && !running_ && punchIn_->isOn()) {
        punchIn_->setValue(0);
        global->setPunchIn(false);
    }
    if (global->getTempoTrack())
        tempo_->setFloatValue(global->getTempoAt(time_->getTime()));
    updateTempoAndSignature(time_->getSeconds());
    const TTimeDomain shownIn = global->isMusicalDisplay() ? global->getMusicalDomain() : TTimeDomain::seconds();
    preRoll_->setDomain(shownIn);
    postRoll_->setDomain(shownIn);
    // The format value follows a format set on the transport itself (a project's setup does that):
    // the editors' rulers follow this value.
    if (timeFormat_->getDomain().getKind() != global->getDisplayDomain().getKind())
        timeFormat_->setKind(global->getDisplayDomain().getKind());
    if (recording_ && stopAfterAutoPunchOut() && punchOut_->isOn() &&
        startPosition_.getSeconds() < cycleRightTime_->getSeconds()) {
        double stopAt = cycleRightTime_->getSeconds();
        if (usePrePost_->isOn())
            stopAt += postRoll_->getSeconds();
        global->setStopTime(stopAt, true);
    }
    syncButtons();
}

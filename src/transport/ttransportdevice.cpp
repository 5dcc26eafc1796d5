// The transport device: its values and parameter table, the idle step, messages, companions and
// the public transport operations. Reactions are in ttransportdevicereactions.cpp, commands in
// ttransportdevicecommands.cpp, settings and stored state in ttransportdevicesettings.cpp.
#include "transport/ttransportdevice.h"

#include <algorithm>
#include <cstring>

#include "devices/pstudio.h"
#include "frame/base/cmstring.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/base/utranslator.h"
#include "transport/tgtransport.h"
#include "transport/ttempotrack.h"

OX_REGISTER_CLASS(TTransportDevice, 0)

namespace {
TTransportDevice* gDevice = nullptr;
TTransportDeviceHost* gHost = nullptr;

UTranslatableString gOffline("Offline");
UTranslatableString gNormal("Normal");
UTranslatableString gMerge("Merge");
UTranslatableString gMix("Mix");
UTranslatableString gOverwriteMode("Overwrite Mode");

TTime seconds(double value) { return TTime(TTimeDomain::seconds(), value); }
} // namespace

TTransportDevice* TTransportDevice::get() { return gDevice; }
void TTransportDevice::setHost(TTransportDeviceHost* host) { gHost = host; }
TTransportDeviceHost* TTransportDevice::getHost() { return gHost; }

TTransportDevice::TTransportDevice() : PDevice("Transport")
{
    build();
    stop_->setValue(1);
    startPosition_ = seconds(0.0);
    gDevice = this;
    TransportDevice::set(this);
    bindAll();
}

TTransportDevice::TTransportDevice(const TTransportDevice& other)
    : PDevice(other), TransportDevice(other), running_(other.running_), recording_(other.recording_),
      windingForward_(other.windingForward_), windingBackward_(other.windingBackward_),
      countingIn_(other.countingIn_), lastShownSeconds_(other.lastShownSeconds_), holdUntil_(other.holdUntil_),
      windStartPosition_(other.windStartPosition_), windStartClock_(other.windStartClock_),
      windSpeed_(other.windSpeed_), startPosition_(other.startPosition_)
{
    build();
    // Copy the states; companions, clients and the marker device stay with the original.
    for (size_t i = 0; i < rows_.size(); ++i) {
        TValue* mine = rows_[i].value;
        TValue* theirs = other.rows_[i].value;
        if (auto* time = fCast<TTimeValue>(theirs))
            fCast<TTimeValue>(mine)->setTime(time->getTime());
        else if (auto* format = fCast<TTimeDomainValue>(theirs))
            fCast<TTimeDomainValue>(mine)->setDomain(format->getDomain());
        else if (auto* tempo = fCast<TTempoValue>(theirs))
            fCast<TTempoValue>(mine)->setFloatValue(tempo->getFloatValue());
        else if (auto* signature = fCast<TSignatureValue>(theirs))
            fCast<TSignatureValue>(mine)->setFraction(signature->getNumerator(), signature->getDenominator());
        else if (fCast<TStringValue>(theirs)) {
            CmCString text;
            theirs->getText(text);
            mine->setText(text.getText());
        } else
            mine->setValue(theirs->getValue());
    }
    displayTime_->setTime(other.displayTime_->getTime());
    bindAll();
}

TTransportDevice::~TTransportDevice()
{
    // A device still active here goes at the end of the process, with the studio: it leaves the
    // transport (whose clock thread must not outlive it) but not the user interface, which may be
    // gone already.
    if (active_)
        if (TGTransport* global = transport()) {
            global->removeDependent(this);
            global->stopClock();
        }
    setMarkerDevice(nullptr);
    if (gDevice == this) {
        gDevice = nullptr;
        TransportDevice::set(nullptr);
    }
    // Members go in reverse order of construction; time values that follow the display format
    // leave the format value before it goes.
    displayTime_->release();
    signature_->release();
    tempo_->release();
    postRoll_->release();
    preRoll_->release();
    punchOutTime_->release();
    punchInTime_->release();
    cycleRightTime_->release();
    cycleLeftTime_->release();
    time_->release();
    timeFormat_->release();
    for (TIntValue* value : {gotoEnd_, returnToZero_, markerWindow_})
        value->release();
    for (TIntValue* value : markerButtons_)
        value->release();
    for (TIntValue* value : toButtons_)
        value->release();
    for (TIntValue* value : setButtons_)
        value->release();
    for (TValue* value : std::initializer_list<TValue*>{masterOn_, metronomeOn_, usePrePost_, editMode_,
                                                       cycleRecordMode_, recordMode_, midiOutActivity_,
                                                       midiInActivity_, recordFromLeftLocator_, message_,
                                                       nudgeDown_, nudgeUp_, syncActive_, cycle_, punchOut_,
                                                       punchIn_, record_, rewind_, forward_, stop_, start_})
        value->release();
}

void TTransportDevice::build()
{
    start_ = new TIntValue();
    stop_ = new TIntValue();
    forward_ = new TIntValue();
    rewind_ = new TIntValue();
    record_ = new TIntValue();
    punchIn_ = new TIntValue();
    punchOut_ = new TIntValue();
    cycle_ = new TIntValue();
    syncActive_ = new TIntValue();
    nudgeUp_ = new TIntValue();
    nudgeDown_ = new TIntValue();
    message_ = new TStringValue(gOffline.getText());
    recordFromLeftLocator_ = new TIntValue();
    midiInActivity_ = new TIntValue(0, 127, 0);
    midiOutActivity_ = new TIntValue(0, 127, 0);
    recordMode_ = new TStringListValue();
    recordMode_->addItem(gNormal.getText());
    recordMode_->addItem(gMerge.getText());
    cycleRecordMode_ = new TStringListValue();
    cycleRecordMode_->addItem(gMix.getText());
    cycleRecordMode_->addItem(gOverwriteMode.getText());
    editMode_ = new TIntValue();
    usePrePost_ = new TIntValue();
    metronomeOn_ = new TIntValue();
    masterOn_ = new TIntValue();
    for (TIntValue*& value : setButtons_)
        value = new TIntValue();
    for (TIntValue*& value : toButtons_)
        value = new TIntValue();
    for (TIntValue*& value : markerButtons_)
        value = new TIntValue();
    markerWindow_ = new TIntValue();
    returnToZero_ = new TIntValue();
    gotoEnd_ = new TIntValue();
    timeFormat_ = new TTimeDomainValue(TTimeDomain::kFrames25, 1.0);
    time_ = new TTimeValue(TTimeDomain::seconds());
    cycleLeftTime_ = new TTimeValue(TTimeDomain::seconds());
    cycleRightTime_ = new TTimeValue(TTimeDomain::seconds());
    punchInTime_ = new TTimeValue(TTimeDomain::seconds());
    punchOutTime_ = new TTimeValue(TTimeDomain::seconds());
    preRoll_ = new TPrerollValue(TTimeDomain::seconds());
    postRoll_ = new TPrerollValue(TTimeDomain::seconds());
    tempo_ = new TTempoValue();
    signature_ = new TSignatureValue();
    displayTime_ = new TTimeValue(TTimeDomain::seconds());
    for (TTimeValue* value : {time_, displayTime_}) {
        value->setMaximum(seconds(kDefaultMaximumSeconds));
    }
    rows_ = {
        {kStart, "start", start_}, {kStop, "stop", stop_}, {kForward, "forward", forward_},
        {kRewind, "rewind", rewind_}, {kReturnToZero, "returnToZero", returnToZero_},
        {kGotoEnd, "gotoEnd", gotoEnd_}, {kRecord, "record", record_}, {kNudgeUp, "nudgeUp", nudgeUp_},
        {kNudgeDown, "nudgeDown", nudgeDown_}, {kPunchIn, "punchIn", punchIn_},
        {kPunchOut, "punchOut", punchOut_}, {kCycle, "cycle", cycle_}, {kTime, "time", time_},
        {kDisplayTime, "displayTime", displayTime_}, {kPunchInTime, "punchInTime", punchInTime_},
        {kPunchOutTime, "punchOutTime", punchOutTime_}, {kCycleLeftTime, "cycleLeftTime", cycleLeftTime_},
        {kCycleRightTime, "cycleRightTime", cycleRightTime_}, {kPreRoll, "preRoll", preRoll_},
        {kPostRoll, "postRoll", postRoll_}, {kTimeFormat, "timeFormat", timeFormat_},
        {kTempo, "tempo", tempo_}, {kSignature, "signature", signature_},
        {kSyncActive, "syncActive", syncActive_}, {kMessage, "message", message_},
        {kMetronomeOn, "metronomeOn", metronomeOn_}, {kMasterOn, "masterOn", masterOn_},
        {kEditMode, "editMode", editMode_}, {kUsePrePost, "usePrePost", usePrePost_},
        {kRecordMode, "recordMode", recordMode_}, {kCycleRecordMode, "cycleRecordMode", cycleRecordMode_},
        {kRecordFromLeftLocator, "recordFromLeftLocator", recordFromLeftLocator_},
        {kMidiInActivity, "midiInActivity", midiInActivity_},
        {kMidiOutActivity, "midiOutActivity", midiOutActivity_},
        {1500, "markerButtonL", markerButtons_[0]}, {1501, "markerButtonR", markerButtons_[1]},
        {1502, "markerButton3", markerButtons_[2]}, {1503, "markerButton4", markerButtons_[3]},
        {1504, "markerButton5", markerButtons_[4]}, {1505, "markerButton6", markerButtons_[5]},
        {1506, "markerButton7", markerButtons_[6]}, {1507, "markerButton8", markerButtons_[7]},
        {kMarkerWindow, "markerWindow", markerWindow_},
    };
}

void TTransportDevice::bindAll()
{
    // The positions and locators follow the display format once this device is the one whose
    // format they read.
    if (gDevice == this)
        for (TTimeValue* value : {time_, displayTime_, cycleLeftTime_, cycleRightTime_, punchInTime_,
                                  punchOutTime_, static_cast<TTimeValue*>(preRoll_),
                                  static_cast<TTimeValue*>(postRoll_)})
            value->setFollowDisplayFormat(true);
    for (int32_t i = 0; i < 12; ++i) {
        setButtons_[i]->setTarget(this, kSetButton + i);
        toButtons_[i]->setTarget(this, kToButton + i);
    }
    for (const Row& row : rows_)
        row.value->setTarget(this, row.tag);
}

// ---- Parameters ----

CmObject* TTransportDevice::getParameter(int32_t tag)
{
    for (const Row& row : rows_)
        if (row.tag == tag)
            return row.value;
    if (tag >= kSetButton && tag < kSetButton + 12)
        return setButtons_[tag - kSetButton];
    if (tag >= kToButton && tag < kToButton + 12)
        return toButtons_[tag - kToButton];
    return nullptr;
}

TValue* TTransportDevice::getValueOfName(const char* name)
{
    if (!name)
        return nullptr;
    for (const Row& row : rows_)
        if (std::strcmp(row.name, name) == 0)
            return row.value;
    return nullptr;
}

int32_t TTransportDevice::getParameterTag(int32_t index)
{
    return index >= 0 && index < int32_t(rows_.size()) ? rows_[size_t(index)].tag : -1;
}

const char* TTransportDevice::getParameterName(int32_t index) const
{
    return index >= 0 && index < int32_t(rows_.size()) ? rows_[size_t(index)].name : nullptr;
}

void TTransportDevice::setParameterValue(int32_t tag, int32_t value)
{
    if (tag == kTimeFormat) {
        timeFormat_->setKind(value == 8 ? TTimeDomain::kSamples : value);
        handleValueChange(timeFormat_);
        return;
    }
    if (auto* parameter = fCast<TValue>(getParameter(tag)))
        parameter->setValue(value);
}

// ---- Helpers ----

TGTransport* TTransportDevice::transport() const { return TGTransport::get(); }

bool TTransportDevice::requestedToRun() const
{
    TGTransport* global = transport();
    return global && global->getRequestedState() == TGTransport::kRunning;
}

double TTransportDevice::clockTime() const
{
    TGTransport* global = transport();
    return global ? global->getClockTime() : 0.0;
}

int32_t TTransportDevice::modifiers() const { return gHost ? gHost->getModifiers() : 0; }

void TTransportDevice::sendTo(CmObject* receiver, const char* name) const
{
    if (!receiver)
        return;
    FMessage message(name);
    receiver->handleMessage(message);
}

void TTransportDevice::transportStart()
{
    if (transportControl_)
        transportControl_->start();
}

void TTransportDevice::transportStop()
{
    if (transportControl_)
        transportControl_->stop();
}

void TTransportDevice::transportLocate(const TTime& time)
{
    if (transportControl_)
        transportControl_->locate(time);
}

// ---- Operations ----

bool TTransportDevice::start()
{
    if (!transportControl_)
        return true;
    start_->setUserValue(1);
    return running_;
}

bool TTransportDevice::stop()
{
    if (!transportControl_)
        return true;
    stop_->setUserValue(1);
    return !running_;
}

void TTransportDevice::locateTo(const TTime& time)
{
    if (!transportControl_)
        return;
    holdUntil_ = 0.0;
    time_->setTimeAndReport(time);
    displayTime_->setTime(time);
}

void TTransportDevice::setRunningTimeDeferred(const TTime& time)
{
    holdUntil_ = clockTime() + kHoldSeconds;
    displayTime_->setTime(time);
}

TTime TTransportDevice::getPositionTime() const { return time_->getTime(); }
TTime TTransportDevice::getRunningTime() const { return displayTime_->getTime(); }
TTime TTransportDevice::getLeftLocator() const { return cycleLeftTime_->getTime(); }
TTime TTransportDevice::getRightLocator() const { return cycleRightTime_->getTime(); }

void TTransportDevice::setMaximumTime(const TTime& time)
{
    time_->setMaximum(time);
    displayTime_->setMaximum(time);
}

void TTransportDevice::setLocators(const TTime& left, const TTime& right, int32_t andPlay)
{
    if (recording_)
        return;
    cycleLeftTime_->setTime(left);
    cycleRightTime_->setTime(right);
    TGTransport* global = transport();
    if (global)
        global->setLocators(cycleLeftTime_->getTime(), cycleRightTime_->getTime());
    punchInTime_->setTime(left);
    punchOutTime_->setTime(right);
    if (global) {
        global->setPunchInTime(punchInTime_->getTime());
        global->setPunchOutTime(punchOutTime_->getTime());
    }
    if (andPlay) {
        cycle_->setUserValue(1);
        TTime at(TTimeDomain::seconds(), left.getSeconds());
        if (usePrePost_->isOn())
            at.setValue(at.getValue() - preRoll_->getSeconds());
        locateTo(at);
        start();
    }
}

bool TTransportDevice::setLocatorAndReport(int32_t tag, const TTime& time)
{
    TTimeValue* value = tag == kCycleLeftTime ? cycleLeftTime_ : tag == kCycleRightTime ? cycleRightTime_ : nullptr;
    if (!value)
        return false;
    value->setTimeAndReport(time);
    return true;
}

namespace {
// The highest level noted since the last idle step.
void raiseTo(std::atomic<int32_t>& pending, int32_t level)
{
    int32_t seen = pending.load(std::memory_order_relaxed);
    while (seen < level && !pending.compare_exchange_weak(seen, level, std::memory_order_relaxed)) {
    }
}

// Only a level above the meter's raises it.
void showActivity(TIntValue& meter, std::atomic<int32_t>& pending)
{
    const int32_t level = pending.exchange(0, std::memory_order_relaxed);
    if (level > 0 && meter.getValue() < level)
        meter.setValue(meter.getValue() + level);
}
} // namespace

void TTransportDevice::noteMidiInActivity(int32_t level) { raiseTo(pendingMidiIn_, level); }
void TTransportDevice::noteMidiOutActivity(int32_t level) { raiseTo(pendingMidiOut_, level); }

void TTransportDevice::addLocateClient(CmObject* client)
{
    if (client && std::find(locateClients_.begin(), locateClients_.end(), client) == locateClients_.end())
        locateClients_.push_back(client);
}

void TTransportDevice::removeLocateClient(CmObject* client)
{
    locateClients_.erase(std::remove(locateClients_.begin(), locateClients_.end(), client), locateClients_.end());
}

void TTransportDevice::postDisplayMessage(const char* text)
{
    auto* message = new FMessage("DisplayMessage");
    message->setObject("Text", new CmString(text ? text : ""), true);
    FMessenger::postMessage(this, message);
}

// ---- Companions ----

void TTransportDevice::setPrecountClient(CmObject* device)
{
    precountClient_ = device;
    activateMetronome(metronomeOn_->isOn());
}

void TTransportDevice::setSyncSource(CmObject* device)
{
    activateSync(false);
    syncSource_ = device;
    if (syncActive_->isOn())
        activateSync(true);
}

void TTransportDevice::setMachineControl(CmObject* device)
{
    activateSync(false);
    machineControl_ = device;
    if (syncActive_->isOn())
        activateSync(true);
}

void TTransportDevice::setClockSource(CmObject* source)
{
    sendTo(clockSource_, "ClockDeactivate");
    clockSource_ = source;
    sendTo(clockSource_, "ClockActivate");
}

void TTransportDevice::setTransportControl(TTransport* control)
{
    transportControl_ = control ? control : transport();
}

void TTransportDevice::setMarkerDevice(TMarkerDevice* device)
{
    if (device == markerDevice_.get())
        return;
    if (markerDevice_)
        markerDevice_->deactivate();
    markerDevice_ = FRef<TMarkerDevice>::retain(device);
    if (markerDevice_)
        markerDevice_->activate();
}

void TTransportDevice::applySyncSetup()
{
    FDefaults* settings = getSettings();
    const char* source = settings ? settings->getString("TimecodeSource") : nullptr;
    const char* control = settings ? settings->getString("MachineControl") : nullptr;
    PStudio& studio = PStudio::getInstance();
    setSyncSource(source && *source ? studio.findDevice(source) : nullptr);
    setMachineControl(control && *control ? studio.findDevice(control) : nullptr);
}

void TTransportDevice::activateMetronome(bool on)
{
    sendTo(precountClient_, on ? "Activate" : "Deactivate");
}

void TTransportDevice::activateSync(bool on)
{
    if (on) {
        sendTo(syncSource_, "SyncActivate");
        sendTo(machineControl_, "TransportActivate");
    } else {
        if (running_)
            stop();
        sendTo(syncSource_, "SyncDeactivate");
        sendTo(machineControl_, "TransportDeactivate");
    }
    if (!running_)
        transportLocate(seconds(displayTime_->getSeconds()));
}

// ---- Idle step and messages ----

void TTransportDevice::updateTempoAndSignature(double secondsAt)
{
    TGTransport* global = transport();
    if (!global)
        return;
    const double musical = global->musicalOfSeconds(secondsAt);
    if (global->getTempoTrack())
        tempo_->setFloatValue(global->getTempoAtMusical(musical));
    if (global->getSignatureTrack()) {
        int32_t numerator = 4;
        int32_t denominator = 4;
        global->getSignatureAt(int32_t(musical), numerator, denominator);
        signature_->setFraction(numerator, denominator);
    }
}

int32_t TTransportDevice::idle()
{
    TGTransport* global = transport();
    const double now = clockTime();
    if (windingBackward_) {
        if (displayTime_->getSeconds() == 0.0)
            rewind_->setUserValue(0);
        else
            displayTime_->setSeconds(windStartPosition_ - (now - windStartClock_) * windSpeed_);
    } else if (windingForward_) {
        displayTime_->setSeconds(windStartPosition_ + (now - windStartClock_) * windSpeed_);
    } else if (global && requestedToRun() && !global->hasPendingCommands()) {
        displayTime_->setSeconds(global->getPosition());
    } else if (!requestedToRun() && holdUntil_ > 0.0 && now > holdUntil_) {
        locateTo(seconds(displayTime_->getSeconds()));
    }
    // The value's minimum keeps it at 0 or above; a negative position is shown as 0.
    const double shown = std::max(0.0, displayTime_->getSeconds());
    if (shown != lastShownSeconds_) {
        lastShownSeconds_ = shown;
        time_->setTime(seconds(shown));
        if (global && !global->isRecording() && shown > time_->getMaximumSeconds())
            stop();
        // The position travels as a time value in seconds, which the receiver reads at once.
        TTimeValue at(seconds(shown));
        for (CmObject* client : std::vector<CmObject*>(locateClients_)) {
            FMessage message("Locate");
            message.setObject("Time", &at, false);
            client->handleMessage(message);
        }
        updateTempoAndSignature(shown);
    }
    // The timecode source shows its lock status from here, on the main thread.
    if (syncActive_->isOn())
        sendTo(syncSource_, "SyncIdle");
    showActivity(*midiInActivity_, pendingMidiIn_);
    showActivity(*midiOutActivity_, pendingMidiOut_);
    for (TIntValue* meter : {midiInActivity_, midiOutActivity_})
        if (meter->getValue() > 0)
            meter->setValue(std::max(0, meter->getValue() - 3));
    return 1;
}

int32_t TTransportDevice::handleMessage(FMessage& message)
{
    if (message.isId(FMessageId::kIdle))
        return idle();
    if (message.isId(FMessageId::kActionExecute) || message.isId(FMessageId::kActionQueryState)) {
        const int32_t answer = handleAction(message, message.isId(FMessageId::kActionQueryState));
        if (answer != -2)
            return answer;
    }
    if (message.isName("Locate")) {
        if (auto* at = fCast<TTimeValue>(message.getObject("Time")))
            time_->setTime(at->getTime());
        return 1;
    }
    if (message.isName("DisplayMessage")) {
        if (CmObject* object = message.getObject("Text")) {
            auto* text = fCast<CmString>(object);
            message_->setText(text ? text->getText() : "");
        }
        return 1;
    }
    if (message.isName("SyncSetupChange")) {
        applySyncSetup();
        return 0;
    }
    if (message.isName("UpdateValue")) {
        auto* value = fCast<TValue>(message.getObject("Value"));
        if (!value)
            return 0;
        handleValueChange(value);
        return 1;
    }
    return PDevice::handleMessage(message);
}

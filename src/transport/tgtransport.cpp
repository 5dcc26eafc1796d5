// The global transport: requests, the command queue, the tick that advances the position, offline
// stepping, locators and cycle, and the conversions between clock time and play time.
#include "transport/tgtransport.h"

#include <algorithm>
#include <cmath>

#include "devices/pevent.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fthread.h"
#include "transport/tclock.h"
#include "transport/tdefaulttracks.h"
#include "transport/trefclock.h"
#include "transport/ttimer.h"

OX_REGISTER_CLASS(TGTransport, 0)

namespace {
TGTransport* gTransport = nullptr;

TTime tGTransportSeconds(double value) { return TTime(TTimeDomain::seconds(), value); }
} // namespace

TGTransport* TGTransport::get() { return gTransport; }
void TGTransport::set(TGTransport* transport)
{
    gTransport = transport;
    // Events stamped in play time reach the output queues in the clock's time.
    PEvent::TimeConverter toClock = [](double time) { return gTransport ? gTransport->clockTimeOfPlayTime(time) : time; };
    PEvent::setTimeConverter(transport ? toClock : nullptr);
}

TGTransport::TGTransport()
    : tempoTrack_(FRef<TTempoTrack>::adopt(new TDefaultTempoTrack)),
      signatureTrack_(FRef<TSignatureTrack>::adopt(new TDefaultSignatureTrack)),
      refClock_(FRef<TRefClock>::adopt(new TRefClock))
{
    rebuildMusicalDomain();
    set(this);
}

TGTransport::TGTransport(const TGTransport& other)
    : TTransport(other), TransportTimeListener(other), position_(other.getPosition()),
      locateTarget_(other.getLocateTarget()), playTime_(other.getPlayTime()),
      musicalPosition_(other.getMusicalPosition()), clockTime_(other.clockTime_.load()),
      stopTime_(other.getStopTime()), stopOnce_(other.stopOnce_.load()), leftLocator_(other.leftLocator_.load()),
      rightLocator_(other.rightLocator_.load()), leftLocatorMusical_(other.leftLocatorMusical_),
      rightLocatorMusical_(other.rightLocatorMusical_), cycleOn_(other.isCycleOn()),
      cycleActive_(other.isCycleActive()), cycleCount_(other.getCycleCount()), cycleLength_(other.cycleLength_.load()),
      startLead_(other.getStartLead()), punchInTime_(other.punchInTime_.load()),
      punchOutTime_(other.punchOutTime_.load()), displayDomain_(other.displayDomain_),
      musicalDisplay_(other.musicalDisplay_), displayOffset_(other.displayOffset_), startTime_(other.startTime_),
      displayOrigin_(other.displayOrigin_), musicalDomain_(other.musicalDomain_), tempoTrack_(other.tempoTrack_),
      signatureTrack_(other.signatureTrack_), sampleRate_(other.getSampleRate()), frameRate_(other.getFrameRate()),
      frameRateKind_(other.getFrameRateKind()),
      refClock_(FRef<TRefClock>::adopt(static_cast<TRefClock*>(other.refClock_->clone())))
{
}

TGTransport::~TGTransport()
{
    if (gTransport == this)
        gTransport = nullptr;
    changed(2);
    FDependencies::cancelDeferred(this);
    stopClock();
    for (TIntrusiveList<TransportClientRecord>* list : {&musicalClients_, &playTimeClients_, &clockClients_})
        while (TransportClientRecord* record = list->first()) {
            list->unlink(record);
            delete record;
        }
    while (TransportCallbackRecord* record = callbacks_.first()) {
        callbacks_.unlink(record);
        delete record;
    }
}

// ---- Requests ----

void TGTransport::queue(int32_t code, double value)
{
    FScopedLock hold(commandLock_);
    commands_.push_back(TransportCommand{code, value});
}

void TGTransport::runCommandsIfOffline()
{
    if (getMode() == kOffline)
        runCommands();
}

void TGTransport::recomputeStartLead()
{
    startLead_.store(std::max(TTransport::getLatency() + kLatencyMargin, kMinimumStartLead),
                     std::memory_order_release);
}

bool TGTransport::start()
{
    recomputeStartLead();
    {
        FScopedLock hold(commandLock_);
        commands_.push_back(TransportCommand{kStartCommand, 0.0});
        requestedState_.store(kRunning, std::memory_order_release);
    }
    runCommandsIfOffline();
    return true;
}

bool TGTransport::stop()
{
    recomputeStartLead();
    {
        FScopedLock hold(commandLock_);
        commands_.push_back(TransportCommand{kStopCommand, 0.0});
        requestedState_.store(kStopped, std::memory_order_release);
    }
    runCommandsIfOffline();
    return true;
}

bool TGTransport::locate(const TTime& position)
{
    const double target = position.getSeconds();
    {
        FScopedLock hold(commandLock_);
        commands_.push_back(TransportCommand{kStopCommand, 0.0});
        commands_.push_back(TransportCommand{kLocateCommand, target});
        locateTarget_.store(target, std::memory_order_release);
        requestedState_.store(kLocated, std::memory_order_release);
    }
    runCommandsIfOffline();
    return true;
}

bool TGTransport::forceLocate(const TTime& position)
{
    if (getState() == kLocated) {
        requestedState_.store(kStopped, std::memory_order_release);
        state_.store(kStopped, std::memory_order_release);
    }
    return locate(position);
}

bool TGTransport::startAt(double clockTime, double position)
{
    if (getMode() == kOffline)
        return true;
    if (position < 0.0) {
        clockTime -= position;
        position = 0.0;
    }
    refClock_->setReferenceOrigin(clockTime);
    refClock_->setTimeOrigin(position);
    FScopedLock hold(commandLock_);
    commands_.push_back(TransportCommand{kStopCommand, 0.0});
    commands_.push_back(TransportCommand{kLocateCommand, position});
    locateTarget_.store(position, std::memory_order_release);
    commands_.push_back(TransportCommand{kStartIfLocatedCommand, 0.0});
    requestedState_.store(kRunning, std::memory_order_release);
    return true;
}

void TGTransport::relocate()
{
    const bool starting = getRequestedState() == kRunning;
    if (getState() == kRunning) {
        double x = getPosition();
        if (musicalDisplay_) {
            locate(TTime(musicalDomain_, getMusicalPosition()));
            x = secondsOfMusical(getMusicalPosition());
        } else {
            locate(tGTransportSeconds(x));
        }
        const double lead = getStartLead();
        startAt(clockTimeOfPosition(x) + lead, x + lead);
        return;
    }
    TransportDevice* device = TransportDevice::get();
    locate(device ? device->getPositionTime() : getPositionTime());
    if (starting)
        start();
}

void TGTransport::queuePunchIn() { queue(kPunchInCommand); }
void TGTransport::queuePunchOut() { queue(kPunchOutCommand); }

void TGTransport::setStopTime(double tGTransportSeconds, bool once)
{
    stopTime_.store(tGTransportSeconds, std::memory_order_release);
    stopOnce_.store(once, std::memory_order_release);
}

void TGTransport::setLocators(const TTime& left, const TTime& right)
{
    FScopedLock hold(transportLock_);
    const double rightSeconds = right.getSeconds();
    double leftSeconds = left.getSeconds();
    if (rightSeconds > leftSeconds && rightSeconds - leftSeconds < kMinimumCycleLength)
        leftSeconds = rightSeconds - kMinimumCycleLength;
    rightLocator_.store(rightSeconds, std::memory_order_release);
    leftLocator_.store(leftSeconds, std::memory_order_release);
    if (leftSeconds > rightSeconds && isCycleActive()) {
        // Crossed while cycling: the run ends and stays ended. The switch goes off quietly; going
        // through setCycle would relocate and so restart the run just stopped.
        cycleActive_.store(false, std::memory_order_release);
        cycleOn_.store(false, std::memory_order_release);
        TTransport::stop();
        removeOneShotCallbacks();
        requestedState_.store(kStopped, std::memory_order_release);
        setState(kStopped, true);
    }
    leftLocatorMusical_ = TTime(musicalDomain_, tGTransportSeconds(leftSeconds));
    rightLocatorMusical_ = TTime(musicalDomain_, tGTransportSeconds(rightSeconds));
    TTransport::setLocators(left, right);
    if (isCycleActive())
        relocate();
}

void TGTransport::setCycle(bool on)
{
    if (isRecording() || on == isCycleOn())
        return;
    if (on && leftLocator_.load() > rightLocator_.load())
        return;
    cycleOn_.store(on, std::memory_order_release);
    if (getPosition() < rightLocator_.load()) {
        setLocators(getLeftLocator(), getRightLocator());
        if (!isCycleActive())
            relocate();
    }
}

// ---- Command queue ----

bool TGTransport::hasPendingCommands()
{
    FScopedLock hold(commandLock_);
    return !commands_.empty();
}

bool TGTransport::waitForCommands()
{
    const int64_t until = TTimer::systemMilliseconds() + kWaitMilliseconds;
    while (hasPendingCommands()) {
        if (TTimer::systemMilliseconds() >= until)
            return false;
        sleepMilliseconds(kWaitPollMilliseconds);
    }
    return true;
}

void TGTransport::runCommands()
{
    for (;;) {
        int32_t code = 0;
        {
            FScopedLock hold(commandLock_);
            if (commands_.empty())
                return;
            code = commands_.front().code;
        }
        switch (code) {
        case kStopCommand: stopCommand(); break;
        case kStartCommand: startCommand(); break;
        case kStartIfLocatedCommand:
            if (getState() == kLocated) {
                TTransport::start();
                setState(kStarted, false);
            }
            break;
        case kLocateCommand: locateCommand(); break;
        case kPunchInCommand: punchIn(getPlayTime()); break;
        case kPunchOutCommand: punchOut(getPlayTime()); break;
        default: break; // unknown codes are dropped
        }
        FScopedLock hold(commandLock_);
        if (!commands_.empty())
            commands_.pop_front();
    }
}

void TGTransport::stopCommand()
{
    const int32_t state = getState();
    if (state != kStarted && state != kRunning)
        return;
    if (isRecording())
        punchOut(getPlayTime());
    TTransport::stop();
    removeOneShotCallbacks();
    setState(kStopped, true);
}

void TGTransport::startCommand()
{
    if (getState() == kLocated) {
        refClock_->setTimeOrigin(getPosition());
        refClock_->setReferenceOrigin(clockTime_.load(std::memory_order_acquire) + getStartLead());
        TTransport::start();
        setState(kStarted, false);
        return;
    }
    // Not located: locate to where it is first, then start.
    FScopedLock hold(commandLock_);
    const double position = getPosition();
    commands_.push_back(TransportCommand{kStopCommand, 0.0});
    commands_.push_back(TransportCommand{kLocateCommand, position});
    commands_.push_back(TransportCommand{kStartCommand, 0.0});
    requestedState_.store(kRunning, std::memory_order_release);
}

bool TGTransport::wouldCycle(double position) const { return isCycleOn() && position < rightLocator_.load(); }

void TGTransport::locateCommand()
{
    double target = 0.0;
    {
        // The newest locate wins: everything queued ahead of it goes.
        FScopedLock hold(commandLock_);
        std::size_t last = 0;
        for (std::size_t i = 0; i < commands_.size(); ++i)
            if (commands_[i].code == kLocateCommand)
                last = i;
        commands_.erase(commands_.begin(), commands_.begin() + std::ptrdiff_t(last));
        target = commands_.front().value;
    }
    const int32_t state = getState();
    bool carryOut = state == kStopped || (state == kLocated && target != getPosition());
    if (!carryOut)
        carryOut = isCycleActive() != wouldCycle(target);
    if (!carryOut)
        return;
    if (isRecording())
        punchOut(getPlayTime());
    FScopedLock hold(transportLock_);
    musicalPosition_.store(musicalDomain_.fromSeconds(target), std::memory_order_release);
    position_.store(target, std::memory_order_release);
    playTime_.store(target, std::memory_order_release);
    cycleActive_.store(wouldCycle(target), std::memory_order_release);
    cycleLength_.store(rightLocator_.load() - leftLocator_.load(), std::memory_order_release);
    cycleCount_.store(0, std::memory_order_release);
    resyncClients(playTimeClients_, target);
    resyncClients(musicalClients_, getMusicalPosition());
    if (getMode() == kOffline)
        resyncClients(clockClients_, target);
    const TTime at = tGTransportSeconds(target);
    TTransport::prepareLocate(at);
    TTransport::locate(at);
    TTransport::locateDone();
    {
        FScopedLock callbacks(callbackLock_);
        findNextCallback();
    }
    setState(kLocated, true);
}

void TGTransport::setState(int32_t state, bool announce)
{
    state_.store(state, std::memory_order_release);
    if (announce)
        announceDeferred();
}

void TGTransport::announceDeferred() { deferChanged(1); }

// ---- Clock and tick ----

bool TGTransport::startClock(TTimer* timer)
{
    if (clock_)
        return true;
    playTime_.store(0.0);
    position_.store(0.0);
    musicalPosition_.store(0.0);
    auto* clock = new TGTransportClock(this, kClockPeriod);
    {
        FScopedLock hold(transportLock_);
        clock_ = clock;
    }
    if (!clock->startWith(timer)) {
        FScopedLock hold(transportLock_);
        clock_ = nullptr;
        delete clock;
        return false;
    }
    FScopedLock hold(transportLock_);
    clockTime_.store(clock_->getTime(), std::memory_order_release);
    startLead_.store(TTransport::getLatency(), std::memory_order_release);
    resyncClients(clockClients_, clockTime_.load());
    return true;
}

void TGTransport::stopClock()
{
    if (!clock_)
        return;
    // The timer thread is joined before the clock goes, so no tick reaches a dying clock.
    clock_->stop();
    TGTransportClock* clock = nullptr;
    {
        FScopedLock hold(transportLock_);
        clock = clock_;
        clock_ = nullptr;
    }
    delete clock;
}

void TGTransport::updateMusicalPosition()
{
    if (tempoTrack_ && getState() == kRunning)
        musicalPosition_.store(tempoTrack_->secondsToMusical(getPosition()), std::memory_order_release);
}

void TGTransport::stepOnce()
{
    position_.store(getPosition() + kStep, std::memory_order_release);
    playTime_.store(getPlayTime() + kStep, std::memory_order_release);
}

void TGTransport::stopAtStopTime()
{
    if (isRecording())
        punchOut(isPunchOutOn() ? punchOutTime_.load() : getPlayTime());
    TTransport::stop();
    removeOneShotCallbacks();
    state_.store(kStopped, std::memory_order_release);
    requestedState_.store(kStopped, std::memory_order_release);
    if (stopOnce_.load()) {
        stopTime_.store(-1.0, std::memory_order_release);
        // Come to rest located where it stopped.
        FScopedLock hold(commandLock_);
        commands_.push_back(TransportCommand{kLocateCommand, getPosition()});
        requestedState_.store(kLocated, std::memory_order_release);
    }
    announceDeferred();
}

void TGTransport::tick()
{
    if (getMode() == kOffline)
        return;
    FScopedLock hold(transportLock_);
    if (hasPendingCommands())
        runCommands();
    if (getState() == kStopped && stopOnce_.load())
        stopTime_.store(-1.0, std::memory_order_release);
    if (clock_)
        clockTime_.store(clock_->getTime(), std::memory_order_release);
    const double clockTime = clockTime_.load();
    if (getState() == kStarted && refClock_->getReferenceOrigin() < clockTime)
        setState(kRunning, true);
    if (getState() == kRunning) {
        const double target = refClock_->toTime(clockTime);
        while (getPlayTime() <= target) {
            stepOnce();
            const double stopTime = stopTime_.load();
            if (stopTime > 0.0 && getPlayTime() > stopTime) {
                stopAtStopTime();
                return;
            }
            if (isCycleActive()) {
                const double length = rightLocator_.load() - leftLocator_.load();
                cycleLength_.store(length, std::memory_order_release);
                while (length > 0.0 && getPosition() >= rightLocator_.load()) {
                    cycleCount_.fetch_add(1, std::memory_order_acq_rel);
                    position_.store(getPosition() - length, std::memory_order_release);
                    updateMusicalPosition();
                    resyncClients(musicalClients_, getMusicalPosition());
                    TTransport::cycleJump();
                }
            }
            updateMusicalPosition();
            runClients(playTimeClients_, getPlayTime());
            runClients(musicalClients_, getMusicalPosition());
        }
        fireCallbacks(getPlayTime(), true);
    }
    runClients(clockClients_, clockTime);
}

void TGTransport::advanceTo(double playTime)
{
    FScopedLock hold(transportLock_);
    while (playTime > getPlayTime()) {
        stepOnce();
        if (isCycleActive()) {
            const double length = rightLocator_.load() - leftLocator_.load();
            cycleLength_.store(length, std::memory_order_release);
            while (length > 0.0 && getPosition() >= rightLocator_.load()) {
                cycleCount_.fetch_add(1, std::memory_order_acq_rel);
                position_.store(getPosition() - length, std::memory_order_release);
            }
        }
        updateMusicalPosition();
        runClients(playTimeClients_, getPlayTime());
        runClients(musicalClients_, getMusicalPosition());
        fireCallbacks(getPlayTime(), false);
    }
    runClients(clockClients_, getPlayTime());
}

int32_t TGTransport::handleMessage(FMessage& message)
{
    if (message.isName("UpdatePriority") && clock_)
        clock_->handleMessage(message);
    return TTransport::handleMessage(message);
}

bool TGTransport::setMode(int32_t mode)
{
    TTransport::setMode(mode);
    FScopedLock hold(transportLock_);
    resyncClients(clockClients_, mode == kOffline ? getPlayTime() : getClockTime());
    return true;
}

// ---- Queries and conversions ----

TTime TGTransport::getPositionTime() const { return tGTransportSeconds(getPosition()); }

double TGTransport::getClockTime() const
{
    return getMode() == kOffline ? getPlayTime() : clockTime_.load(std::memory_order_acquire);
}

TTime TGTransport::getLeftLocator() const { return tGTransportSeconds(leftLocator_.load(std::memory_order_acquire)); }

TTime TGTransport::getRightLocator() const { return tGTransportSeconds(rightLocator_.load(std::memory_order_acquire)); }

double TGTransport::getCycleLength() const { return rightLocator_.load() - leftLocator_.load(); }

double TGTransport::clockTimeOfPlayTime(double playTime) const
{
    return getMode() == kOffline ? playTime : refClock_->toReference(playTime);
}

double TGTransport::clockTimeOfPosition(double position) const
{
    return clockTimeOfPlayTime(position + getCycleCount() * cycleLength_.load(std::memory_order_acquire));
}

double TGTransport::playTimeOfClockTime(double clockTime) const
{
    return getMode() == kOffline ? clockTime : refClock_->toTime(clockTime);
}

double TGTransport::wrapToCycle(double time) const
{
    const double right = rightLocator_.load(std::memory_order_acquire);
    const double length = cycleLength_.load(std::memory_order_acquire);
    if (!isCycleActive() || time <= right || !(length > 0.0))
        return time;
    const double n = std::trunc((time - leftLocator_.load(std::memory_order_acquire)) / length);
    return time - length * n;
}

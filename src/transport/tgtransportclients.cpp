// The global transport's periodic clients, scheduled callbacks, record listeners and punch points.
#include <cmath>

#include "transport/tgtransport.h"

// ---- Periodic clients ----

TIntrusiveList<TransportClientRecord>* TGTransport::listOf(const TransportClientRecord& record)
{
    if (!record.clockDriven)
        return record.inSeconds ? &playTimeClients_ : &musicalClients_;
    // A clock-driven client in the musical time base is kept but never called.
    return record.inSeconds ? &clockClients_ : nullptr;
}

TransportClientRecord* TGTransport::addClient(TransportTimeListener* listener, int32_t tag, double period,
                                              int32_t inSeconds, bool clockDriven)
{
    // A period of 0 or less would never move the record's next time on.
    if (!listener || !(period > 0.0))
        return nullptr;
    auto* record = new TransportClientRecord;
    record->listener = listener;
    record->tag = tag;
    record->inSeconds = inSeconds;
    record->clockDriven = clockDriven;
    record->period.store(period, std::memory_order_relaxed);
    FScopedLock hold(transportLock_);
    TIntrusiveList<TransportClientRecord>* list = listOf(*record);
    if (list == &musicalClients_)
        record->next.store(getMusicalPosition(), std::memory_order_relaxed);
    else if (list == &playTimeClients_)
        record->next.store(getPosition(), std::memory_order_relaxed);
    else if (list == &clockClients_)
        record->next.store(getClockTime(), std::memory_order_relaxed);
    if (list)
        list->append(record);
    return record;
}

bool TGTransport::removeClient(TransportClientRecord* record)
{
    if (!record)
        return true;
    FScopedLock hold(transportLock_);
    if (TIntrusiveList<TransportClientRecord>* list = listOf(*record))
        list->unlink(record);
    delete record;
    return true;
}

bool TGTransport::resetClient(TransportClientRecord* record, double period)
{
    if (!record)
        return false;
    record->next.store(-1.0, std::memory_order_release);
    if (period > 0.0)
        record->period.store(period, std::memory_order_release);
    return true;
}

void TGTransport::runClients(TIntrusiveList<TransportClientRecord>& list, double time)
{
    TransportClientRecord* record = list.first();
    while (record) {
        // Read before the call: the listener may remove its own record.
        TransportClientRecord* following = record->nextLink;
        if (record->next.load(std::memory_order_acquire) <= time) {
            record->next.store(time + record->period.load(std::memory_order_acquire), std::memory_order_release);
            record->listener->onTransportTime(record->tag, time);
        }
        record = following;
    }
}

void TGTransport::resyncClients(TIntrusiveList<TransportClientRecord>& list, double time)
{
    for (TransportClientRecord* record = list.first(); record; record = record->nextLink)
        record->next.store(time - std::fmod(time, record->period.load(std::memory_order_acquire)),
                           std::memory_order_release);
}

// ---- Scheduled callbacks ----

TransportCallbackRecord* TGTransport::scheduleCallback(TransportTimeListener* listener, int32_t id, double seconds,
                                                       bool oneShot)
{
    if (!listener)
        return nullptr;
    auto* record = new TransportCallbackRecord;
    record->listener = listener;
    record->id = id;
    record->time = seconds;
    record->oneShot = oneShot;
    FScopedLock hold(callbackLock_);
    TransportCallbackRecord* before = callbacks_.first();
    while (before && before->time <= seconds)
        before = before->nextLink;
    callbacks_.insertBefore(record, before);
    findNextCallback();
    return record;
}

bool TGTransport::cancelCallback(TransportCallbackRecord* record)
{
    if (!record)
        return false;
    FScopedLock hold(callbackLock_);
    if (nextCallback_ == record)
        nextCallback_ = record->nextLink;
    callbacks_.unlink(record);
    delete record;
    return true;
}

void TGTransport::findNextCallback()
{
    const double position = getPosition();
    nextCallback_ = callbacks_.first();
    while (nextCallback_ && nextCallback_->time < position)
        nextCallback_ = nextCallback_->nextLink;
}

void TGTransport::fireCallbacks(double playTime, bool inclusive)
{
    FScopedLock hold(callbackLock_);
    while (TransportCallbackRecord* record = nextCallback_) {
        if (inclusive ? record->time > playTime : record->time >= playTime)
            break;
        record->listener->onTransportTime(record->id, record->time);
        // Read after the call: the listener may schedule others, but never cancels this one.
        nextCallback_ = record->nextLink;
        if (record->oneShot) {
            callbacks_.unlink(record);
            delete record;
        }
    }
}

void TGTransport::removeOneShotCallbacks()
{
    FScopedLock hold(callbackLock_);
    TransportCallbackRecord* record = callbacks_.first();
    while (record) {
        TransportCallbackRecord* following = record->nextLink;
        if (record->oneShot) {
            callbacks_.unlink(record);
            delete record;
        }
        record = following;
    }
    findNextCallback();
}

// ---- Record listeners and punch ----

void TGTransport::addRecordListener(TransportRecordListener* listener)
{
    if (!listener)
        return;
    FScopedLock hold(recordListenerLock_);
    recordListeners_.add(listener);
}

void TGTransport::removeRecordListener(TransportRecordListener* listener)
{
    FScopedLock hold(recordListenerLock_);
    recordListeners_.remove(listener);
}

bool TGTransport::punchIn(double seconds)
{
    {
        FScopedLock hold(recordListenerLock_);
        recording_.store(true, std::memory_order_release);
        recordListeners_.forEach([seconds](TransportRecordListener* listener) { listener->punchIn(seconds); });
    }
    announceDeferred();
    return true;
}

bool TGTransport::punchOut(double seconds)
{
    recording_.store(false, std::memory_order_release);
    {
        FScopedLock hold(recordListenerLock_);
        recordListeners_.forEach([seconds](TransportRecordListener* listener) { listener->punchOut(seconds); });
    }
    announceDeferred();
    return true;
}

TTime TGTransport::getPunchInTime() const { return TTime(TTimeDomain::seconds(), punchInTime_.load()); }

TTime TGTransport::getPunchOutTime() const { return TTime(TTimeDomain::seconds(), punchOutTime_.load()); }

void TGTransport::setPunchInTime(const TTime& time)
{
    punchInTime_.store(time.getSeconds(), std::memory_order_release);
    setPunchIn(isPunchInOn());
}

void TGTransport::setPunchOutTime(const TTime& time)
{
    punchOutTime_.store(time.getSeconds(), std::memory_order_release);
    setPunchOut(isPunchOutOn());
}

void TGTransport::setPunchIn(bool on)
{
    FScopedLock hold(callbackLock_);
    if (punchInCallback_)
        cancelCallback(punchInCallback_);
    punchInCallback_ = nullptr;
    punchInOn_.store(on, std::memory_order_release);
    if (on)
        punchInCallback_ = scheduleCallback(this, kPunchInId, punchInTime_.load(), false);
}

void TGTransport::setPunchOut(bool on)
{
    FScopedLock hold(callbackLock_);
    if (punchOutCallback_)
        cancelCallback(punchOutCallback_);
    punchOutCallback_ = nullptr;
    punchOutOn_.store(on, std::memory_order_release);
    if (on)
        punchOutCallback_ = scheduleCallback(this, kPunchOutId, punchOutTime_.load(), false);
}

void TGTransport::schedulePunchInOnce(double seconds)
{
    FScopedLock hold(callbackLock_);
    if (!punchInCallback_)
        scheduleCallback(this, kPunchInId, seconds, true);
}

void TGTransport::onTransportTime(int32_t id, double seconds)
{
    if (id == kPunchInId)
        punchIn(seconds);
    else if (id == kPunchOutId && !isCycleActive())
        punchOut(seconds); // a cycle recording goes on past the punch-out point
}

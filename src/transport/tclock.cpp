// Clocks: timers owned or borrowed, the priority chain, and the global transport's clock.
#include "transport/tclock.h"

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "transport/tgtransport.h"
#include "transport/ttimer.h"

OX_REGISTER_CLASS(TClock, 0)
OX_REGISTER_CLASS(TGTransportClock, 0)

namespace {
void tickClock(TClock* clock)
{
    if (clock)
        clock->tick();
}
} // namespace

TClock::TClock(double periodSeconds, bool running) : periodSeconds_(periodSeconds), running_(running) {}

TClock::TClock(const TTime& period, bool running) : running_(running) { TClock::setPeriod(period); }

TClock::TClock(const TClock& other)
    : CmObject(other), period_(other.period_), periodSeconds_(other.periodSeconds_), running_(other.isRunning()),
      priority_(other.priority_)
{
}

TClock::~TClock()
{
    if (ownsTimer_)
        delete timer_;
}

TClock::TickFunction TClock::getTickFunction() const { return &tickClock; }

bool TClock::insertByPriority(TClock* clock)
{
    if (!clock || clock == this)
        return true;
    TClock* previous = this;
    for (TClock* q = chainNext_; q; previous = q, q = q->chainNext_) {
        if (q->getPriority() < clock->getPriority()) {
            clock->chainPrevious_ = q->chainPrevious_;
            clock->chainNext_ = q;
            q->chainPrevious_ = clock;
            previous->chainNext_ = clock;
            return true;
        }
    }
    clock->chainPrevious_ = previous;
    clock->chainNext_ = nullptr;
    previous->chainNext_ = clock;
    return true;
}

bool TClock::unlinkClock(TClock*) { return false; }

bool TClock::stop()
{
    if (timer_)
        timer_->stop();
    setRunning(false);
    return true;
}

bool TClock::setPeriod(const TTime& period)
{
    period_ = period;
    return setPeriodSeconds(period.getSeconds());
}

bool TClock::setPeriodSeconds(double seconds)
{
    periodSeconds_ = seconds;
    if (timer_)
        timer_->setPeriod(seconds);
    return true;
}

bool TClock::getPeriod(TTime& period) const
{
    period.assign(period_);
    return true;
}

bool TClock::setPriority(int32_t priority)
{
    priority_ = priority;
    return true;
}

double TClock::getTime() const { return timer_ ? timer_->getClockTime() : 0.0; }

bool TClock::startWith(TTimer* timer)
{
    if (timer && timer != timer_) {
        if (ownsTimer_)
            delete timer_;
        timer_ = timer;
        ownsTimer_ = false;
    } else if (!timer_) {
        timer_ = new TTimer(this, periodSeconds_);
        ownsTimer_ = true;
    }
    if (!timer_)
        return false;
    timer_->setTarget(this);
    timer_->setPeriod(periodSeconds_);
    timer_->start();
    setRunning(true);
    return true;
}

TGTransportClock::TGTransportClock(TGTransport* transport, double periodSeconds)
    : TClock(periodSeconds, false), transport_(transport)
{
    TClock::setPeriodSeconds(periodSeconds);
}

void TGTransportClock::tick()
{
    if (transport_)
        transport_->tick();
}

int32_t TGTransportClock::handleMessage(FMessage& message)
{
    if (message.isName("UpdatePriority") && timer_)
        return timer_->handleMessage(message);
    return 1;
}

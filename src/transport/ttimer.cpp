// The 20 ms timer thread: start, cooperative stop with join, and the clock time it samples.
#include "transport/ttimer.h"

#include <chrono>

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fthread.h"
#include "transport/tclock.h"

OX_REGISTER_CLASS(TTimer, 0)

namespace {
std::atomic<TTimer*> gCurrentTimer{nullptr};
} // namespace

// Sleeps 20 ms, samples the clock and ticks its timer until asked to stop. A stop request wakes it
// at once, so stopping never waits out a whole interval.
class TTimerThread : public FThread {
public:
    explicit TTimerThread(TTimer& timer) : timer_(timer) {}

    const char* getName() const override { return "Transport timer"; }

    int32_t run() override
    {
        std::unique_lock hold(mutex_);
        while (!stopping_) {
            wake_.wait_for(hold, std::chrono::milliseconds(TTimer::kTickMilliseconds), [this] { return stopping_; });
            if (stopping_)
                break;
            hold.unlock();
            timer_.sampleClock();
            timer_.tick();
            hold.lock();
        }
        return 55;
    }

    void requestStop()
    {
        {
            std::lock_guard hold(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
    }

private:
    TTimer& timer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

TTimer::TTimer(TClock* target, double period) : target_(target), period_(period)
{
    gCurrentTimer.store(this, std::memory_order_release);
}

TTimer::TTimer(const TTimer& other) : CmObject(other), target_(other.target_.load()), period_(other.getPeriod())
{
    gCurrentTimer.store(this, std::memory_order_release);
}

TTimer::~TTimer()
{
    TTimer::stop();
    TTimer* self = this;
    gCurrentTimer.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

TTimer* TTimer::getCurrent() { return gCurrentTimer.load(std::memory_order_acquire); }

int64_t TTimer::systemMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TTimer::sampleClock()
{
    clockNanoseconds_.store(double(systemMilliseconds()) * 1e6, std::memory_order_release);
}

void TTimer::tick()
{
    TClock* target = target_.load(std::memory_order_acquire);
    if (isRunning() && target)
        target->tick();
}

bool TTimer::setTarget(TClock* target)
{
    target_.store(target, std::memory_order_release);
    return true;
}

bool TTimer::start()
{
    if (isRunning())
        return true;
    stamp_ = 0.0;
    running_.store(true, std::memory_order_release);
    sampleClock();
    thread_ = std::make_unique<TTimerThread>(*this);
    // Above normal where the system grants it; a refusal leaves the thread at normal priority.
    thread_->setPriority(FThread::kHighest);
    thread_->start();
    if (thread_->getHandle() == 0)
        thread_.reset(); // no thread could be made: running, but no ticks come

    return true;
}

bool TTimer::stop()
{
    if (!isRunning())
        return true;
    if (thread_ && thread_->getHandle() == getCurrentThreadHandle()) {
        // Asked from its own tick: the thread ends when the tick returns; it cannot join itself.
        thread_->requestStop();
        running_.store(false, std::memory_order_release);
        return true;
    }
    if (thread_) {
        thread_->requestStop();
        thread_->wait(-1);
        thread_.reset();
    }
    running_.store(false, std::memory_order_release);
    return true;
}

bool TTimer::setStamp(double stamp)
{
    stamp_ = stamp;
    return false;
}

bool TTimer::setPeriod(double seconds)
{
    const bool wasRunning = isRunning();
    stop();
    period_.store(seconds, std::memory_order_relaxed);
    tickInterval_ = kTickMilliseconds * 1e6;
    if (wasRunning)
        start();
    return true;
}

int32_t TTimer::handleMessage(FMessage& message)
{
    if (message.isName("UpdatePriority") && thread_)
        thread_->setPriority(FThread::kNormal);
    return 1;
}

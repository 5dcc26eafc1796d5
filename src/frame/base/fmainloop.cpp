// The installed main loop and the tick count.
#include "frame/base/fmainloop.h"

#include <atomic>
#include <chrono>

namespace {
// Read from any thread (idle listeners register from workers), so the pointer is atomic.
std::atomic<FMainLoop*> gLoop{nullptr};

int64_t monotonicMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

FMainLoop* FMainLoop::get() { return gLoop.load(std::memory_order_acquire); }

int32_t FMainLoop::getTicks()
{
    const FMainLoop* loop = get();
    const int64_t milliseconds = loop ? loop->getMilliseconds() : monotonicMilliseconds();
    return static_cast<int32_t>(static_cast<uint32_t>(milliseconds)); // wraps like a tick count
}

void FMainLoop::install(FMainLoop* loop) { gLoop.store(loop, std::memory_order_release); }

void FMainLoop::uninstall(FMainLoop* loop)
{
    FMainLoop* expected = loop;
    gLoop.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

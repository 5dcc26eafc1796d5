// What the pools keep for each thread: the mark of the threads that must never allocate, and the
// free list a thread uses first.
#include "devices/precyclingpool.h"

namespace prealtime {
namespace {
thread_local bool tRealTime = false;
} // namespace

Guard::Guard() : previous_(tRealTime) { tRealTime = true; }
Guard::~Guard() { tRealTime = previous_; }
bool isRealTimeThread() { return tRealTime; }
} // namespace prealtime

namespace pfixedpool {
namespace {
std::atomic<int32_t> gNextShard{0};
thread_local int32_t tShard = -1;
} // namespace

int32_t threadShard()
{
    if (tShard < 0)
        tShard = gNextShard.fetch_add(1, std::memory_order_relaxed) % kShards;
    return tShard;
}
} // namespace pfixedpool

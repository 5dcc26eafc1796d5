// AudioStreamLock: one lock wins when two threads make it at once.
#include "audiofile/audiostreamlock.h"

#include "frame/base/flock.h"

AudioStreamLock::~AudioStreamLock() { delete lock_.load(); }

FLock& AudioStreamLock::get()
{
    FLock* current = lock_.load(std::memory_order_acquire);
    if (current)
        return *current;
    // Two threads may begin their first access at once: one lock wins, the other is discarded.
    auto* made = new FLock("FLock");
    if (lock_.compare_exchange_strong(current, made, std::memory_order_acq_rel))
        return *made;
    delete made;
    return *current;
}

// AudioStreamLock: the lock of one stream, made on its first use, so that streams never accessed
// from two threads cost nothing.
#pragma once

#include <atomic>

class FLock;

// Owned by its stream as a member. get is safe when two threads begin their first access at once;
// the lock is freed with the holder.
class AudioStreamLock {
public:
    AudioStreamLock() = default;
    AudioStreamLock(const AudioStreamLock&) = delete;
    AudioStreamLock& operator=(const AudioStreamLock&) = delete;
    ~AudioStreamLock();

    FLock& get();
    // The lock when it was made, else null.
    FLock* find() const { return lock_.load(std::memory_order_acquire); }

private:
    std::atomic<FLock*> lock_{nullptr};
};

// PRecyclingPool: equal blocks set aside once and recycled without a lock; when every block is out
// it lends from the heap, except on a thread that has declared itself real time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "devices/pfixedpool.h"

namespace prealtime {
// Marks the calling thread as one that must never allocate or wait (a MIDI driver's output or
// process thread) for as long as the guard lives.
class Guard {
public:
    Guard();
    ~Guard();
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    bool previous_;
};
bool isRealTimeThread();
} // namespace prealtime

// A static object of the classes that allocate through it. take answers null only when the set
// blocks are out and the caller is a real-time thread: that caller then drops what it meant to
// make. Blocks lent by the heap go back to it, so no more than Capacity blocks are kept.
template <size_t BlockSize, int32_t Capacity>
class PRecyclingPool {
public:
    void* take(size_t size)
    {
        if (size > BlockSize)
            return nullptr;
        if (void* block = fixed_.take(size))
            return block;
        return prealtime::isRealTimeThread() ? nullptr : std::malloc(BlockSize);
    }
    void give(void* block)
    {
        if (!block)
            return;
        if (fixed_.owns(block))
            fixed_.give(block);
        else
            std::free(block);
    }
    // Blocks of the set now out (heap blocks are not counted).
    int32_t countInUse() const { return fixed_.countInUse(); }
    static constexpr int32_t capacity() { return Capacity; }

private:
    PFixedPool<BlockSize, Capacity> fixed_;
};

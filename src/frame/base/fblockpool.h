// FBlockPool: recycles equal-size memory blocks through a locked free list, for small objects made
// and destroyed at a high rate on several threads.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "frame/base/flock.h"

// A plain structure, usually a static object of the unit whose class allocates through it (its
// operator new and delete call allocate and release). Any thread may allocate and release. Blocks
// still on the free list when the pool ends are not given back to the heap: the pool normally
// lives until the program exits.
class FBlockPool {
public:
    FBlockPool(int32_t maximumFree, int32_t blockSize);
    FBlockPool(const FBlockPool&) = delete;
    FBlockPool& operator=(const FBlockPool&) = delete;
    ~FBlockPool();

    // A block of the pool's size, from the free list when it has one, else from the heap. A request
    // larger than the block (a subclass that has grown) is served by the heap alone, never by a
    // block too small for it.
    [[nodiscard]] void* allocate(size_t requested = 0);
    // Takes back a block that allocate gave out for the same requested size.
    void release(void* block, size_t requested = 0);

    int32_t getBlockSize() const { return blockSize_; }
    int32_t getMaximumFree() const { return maximumFree_; }
    int32_t countFree() const { return freeCount_.load(std::memory_order_relaxed); }

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    bool isOversize(size_t requested) const { return requested > static_cast<size_t>(blockSize_); }

    const int32_t maximumFree_;
    const int32_t blockSize_;
    // Changed only under the lock; atomic so that the unlocked looks (hints) are well defined.
    std::atomic<int32_t> freeCount_{0};
    std::atomic<FreeBlock*> freeList_{nullptr};
    FLock lock_{"FLock"};
};

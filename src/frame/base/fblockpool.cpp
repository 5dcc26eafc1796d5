// The block pool's free list: unlocked hints first, the list itself only under the lock.
#include "frame/base/fblockpool.h"

#include <mutex>
#include <new>

namespace {
// Every block can hold the free list's link, and is aligned as the heap aligns.
size_t usableSize(int32_t blockSize)
{
    const size_t size = blockSize > 0 ? static_cast<size_t>(blockSize) : 1;
    return size < sizeof(void*) ? sizeof(void*) : size;
}
} // namespace

FBlockPool::FBlockPool(int32_t maximumFree, int32_t blockSize)
    : maximumFree_(maximumFree), blockSize_(static_cast<int32_t>(usableSize(blockSize)))
{
}

FBlockPool::~FBlockPool()
{
    FreeBlock* block = freeList_.load(std::memory_order_relaxed);
    while (block) {
        FreeBlock* next = block->next;
        ::operator delete(block);
        block = next;
    }
}

void* FBlockPool::allocate(size_t requested)
{
    if (isOversize(requested))
        return ::operator new(requested);
    if (freeList_.load(std::memory_order_relaxed)) {
        std::lock_guard<FLock> guard(lock_);
        if (FreeBlock* block = freeList_.load(std::memory_order_relaxed)) {
            freeList_.store(block->next, std::memory_order_relaxed);
            freeCount_.store(freeCount_.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
            return block;
        }
    }
    return ::operator new(static_cast<size_t>(blockSize_));
}

void FBlockPool::release(void* block, size_t requested)
{
    if (!block)
        return;
    if (isOversize(requested) || freeCount_.load(std::memory_order_relaxed) >= maximumFree_) {
        ::operator delete(block);
        return;
    }
    std::lock_guard<FLock> guard(lock_);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = freeList_.load(std::memory_order_relaxed);
    freeList_.store(freed, std::memory_order_relaxed);
    freeCount_.store(freeCount_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

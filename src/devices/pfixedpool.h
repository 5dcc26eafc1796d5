// PFixedPool: a fixed number of equal blocks, set aside once, handed out and taken back by any
// thread without a lock and without the heap, for the events the real-time threads make.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace pfixedpool {
// The free list of a pool that the calling thread uses first: threads are dealt the lists in turn,
// so that a few threads making and dropping events at once each work on a cache line of their own.
int32_t threadShard();
constexpr int32_t kShards = 16;
} // namespace pfixedpool

// A static object of the class that allocates through it. take answers null when every block is
// out: the real-time caller then drops what it meant to make, it never waits or allocates.
//
// The free blocks are kept in several lock-free lists. A thread takes from its own list and gives
// back to it, and only when its list is empty takes from the others; blocks move to the lists of
// the threads that drop them.
template <size_t BlockSize, int32_t Capacity>
class PFixedPool {
public:
    PFixedPool()
    {
        // Each list starts with an equal run of blocks.
        for (int32_t s = 0; s < kShards; ++s) {
            const int32_t first = Capacity * s / kShards;
            const int32_t end = Capacity * (s + 1) / kShards;
            for (int32_t i = first; i < end; ++i)
                next_[i].store(i + 1 < end ? i + 1 : -1, std::memory_order_relaxed);
            shards_[s].head.store(pack(first < end ? first : -1, end - first, 0), std::memory_order_release);
        }
    }
    PFixedPool(const PFixedPool&) = delete;
    PFixedPool& operator=(const PFixedPool&) = delete;

    void* take(size_t size)
    {
        if (size > BlockSize)
            return nullptr;
        const int32_t home = pfixedpool::threadShard();
        for (int32_t n = 0; n < kShards; ++n)
            if (void* block = takeFrom(shards_[(home + n) % kShards]))
                return block;
        return nullptr;
    }

    void give(void* block)
    {
        const auto index = int32_t((static_cast<unsigned char*>(block) - blocks_) / kStride);
        std::atomic<uint64_t>& head = shards_[pfixedpool::threadShard()].head;
        uint64_t seen = head.load(std::memory_order_acquire);
        for (;;) {
            next_[index].store(indexOf(seen), std::memory_order_relaxed);
            if (head.compare_exchange_weak(seen, pack(index, countOf(seen) + 1, tagOf(seen) + 1),
                                           std::memory_order_acq_rel, std::memory_order_acquire))
                return;
        }
    }

    bool owns(const void* block) const
    {
        const auto* bytes = static_cast<const unsigned char*>(block);
        return bytes >= blocks_ && bytes < blocks_ + sizeof blocks_;
    }
    // Exact while no thread takes or gives.
    int32_t countInUse() const
    {
        int32_t free = 0;
        for (const Shard& shard : shards_)
            free += countOf(shard.head.load(std::memory_order_acquire));
        return Capacity - free;
    }
    static constexpr int32_t capacity() { return Capacity; }

private:
    static constexpr int32_t kShards = pfixedpool::kShards;
    static constexpr size_t kStride = (BlockSize + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                                      alignof(std::max_align_t);
    static_assert(Capacity > 0 && Capacity < 0xFFFF, "a list's head holds indexes and counts in 16 bits");

    // A list's head: its first free index (+1, 0 for none) and its length, with a count of changes
    // beside them, so that a block taken and given back between a thread's read and its exchange
    // is noticed. Each head has a cache line of its own.
    struct alignas(64) Shard {
        std::atomic<uint64_t> head{0};
    };
    static uint64_t pack(int32_t index, int32_t count, uint32_t tag)
    {
        return (uint64_t(tag) << 32) | (uint64_t(uint32_t(count)) << 16) | uint32_t(index + 1);
    }
    static int32_t indexOf(uint64_t head) { return int32_t(head & 0xFFFF) - 1; }
    static int32_t countOf(uint64_t head) { return int32_t((head >> 16) & 0xFFFF); }
    static uint32_t tagOf(uint64_t head) { return uint32_t(head >> 32); }

    void* takeFrom(Shard& shard)
    {
        uint64_t seen = shard.head.load(std::memory_order_acquire);
        for (;;) {
            const int32_t index = indexOf(seen);
            if (index < 0)
                return nullptr;
            const uint64_t next = pack(next_[index].load(std::memory_order_relaxed), countOf(seen) - 1, tagOf(seen) + 1);
            if (shard.head.compare_exchange_weak(seen, next, std::memory_order_acq_rel, std::memory_order_acquire))
                return blocks_ + size_t(index) * kStride;
        }
    }

    alignas(std::max_align_t) unsigned char blocks_[kStride * size_t(Capacity)];
    std::atomic<int32_t> next_[Capacity];
    Shard shards_[kShards];
};

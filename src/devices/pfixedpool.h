// PFixedPool: a fixed number of equal blocks, set aside once, handed out and taken back by any
// thread without a lock and without the heap, for the events the real-time threads make.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// A static object of the class that allocates through it. take answers null when every block is
// out: the real-time caller then drops what it meant to make, it never waits or allocates.
template <size_t BlockSize, int32_t Capacity>
class PFixedPool {
public:
    PFixedPool()
    {
        for (int32_t i = 0; i < Capacity; ++i)
            next_[i].store(i + 1 < Capacity ? i + 1 : -1, std::memory_order_relaxed);
        head_.store(pack(0, 0), std::memory_order_release);
    }
    PFixedPool(const PFixedPool&) = delete;
    PFixedPool& operator=(const PFixedPool&) = delete;

    void* take(size_t size)
    {
        if (size > BlockSize)
            return nullptr;
        uint64_t head = head_.load(std::memory_order_acquire);
        for (;;) {
            const int32_t index = indexOf(head);
            if (index < 0)
                return nullptr;
            const uint64_t next = pack(next_[index].load(std::memory_order_relaxed), tagOf(head) + 1);
            if (head_.compare_exchange_weak(head, next, std::memory_order_acq_rel, std::memory_order_acquire)) {
                inUse_.fetch_add(1, std::memory_order_relaxed);
                return blocks_ + size_t(index) * kStride;
            }
        }
    }

    void give(void* block)
    {
        const auto index = int32_t((static_cast<unsigned char*>(block) - blocks_) / kStride);
        uint64_t head = head_.load(std::memory_order_acquire);
        for (;;) {
            next_[index].store(indexOf(head), std::memory_order_relaxed);
            if (head_.compare_exchange_weak(head, pack(index, tagOf(head) + 1), std::memory_order_acq_rel,
                                            std::memory_order_acquire)) {
                inUse_.fetch_sub(1, std::memory_order_relaxed);
                return;
            }
        }
    }

    bool owns(const void* block) const
    {
        const auto* bytes = static_cast<const unsigned char*>(block);
        return bytes >= blocks_ && bytes < blocks_ + sizeof blocks_;
    }
    int32_t countInUse() const { return inUse_.load(std::memory_order_relaxed); }
    static constexpr int32_t capacity() { return Capacity; }

private:
    static constexpr size_t kStride = (BlockSize + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                                      alignof(std::max_align_t);
    // The head is the first free index (+1, 0 for none) with a count of changes beside it, so a
    // block taken and given back between a thread's read and its exchange is noticed.
    static uint64_t pack(int32_t index, uint32_t tag) { return (uint64_t(tag) << 32) | uint32_t(index + 1); }
    static int32_t indexOf(uint64_t head) { return int32_t(uint32_t(head)) - 1; }
    static uint32_t tagOf(uint64_t head) { return uint32_t(head >> 32); }

    alignas(std::max_align_t) unsigned char blocks_[kStride * size_t(Capacity)];
    std::atomic<int32_t> next_[Capacity];
    std::atomic<uint64_t> head_{0};
    std::atomic<int32_t> inUse_{0};
};

// A fixed-capacity queue between one producing and one consuming thread, without locks or allocation
// after construction.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace vurovo {

// Owned by whoever builds it; exactly one thread pushes and one pops at a time (callers serialise
// producers or consumers among themselves when there are several).
template <typename T>
class SpscRing {
public:
    explicit SpscRing(size_t capacity = 0) { reset(capacity); }

    // Not thread-safe: only while neither side runs.
    void reset(size_t capacity)
    {
        capacity_ = capacity + 1;
        items_ = std::make_unique_for_overwrite<T[]>(capacity_); // written before they are read
        head_.store(0);
        tail_.store(0);
    }

    bool push(const T& item) noexcept
    {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        const size_t next = (tail + 1) % capacity_;
        if (next == head_.load(std::memory_order_acquire))
            return false;
        items_[tail] = item;
        tail_.store(next, std::memory_order_release);
        return true;
    }

    // The oldest item, or null when empty; stays queued until pop.
    T* front() noexcept
    {
        const size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire))
            return nullptr;
        return &items_[head];
    }

    void pop() noexcept
    {
        const size_t head = head_.load(std::memory_order_relaxed);
        head_.store((head + 1) % capacity_, std::memory_order_release);
    }

    // The slot the next push would fill, or null when full; publish it with commit.
    T* back() noexcept
    {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        if ((tail + 1) % capacity_ == head_.load(std::memory_order_acquire))
            return nullptr;
        return &items_[tail];
    }

    void commit() noexcept { tail_.store((tail_.load(std::memory_order_relaxed) + 1) % capacity_, std::memory_order_release); }

    size_t size() const noexcept
    {
        const size_t head = head_.load(std::memory_order_acquire);
        const size_t tail = tail_.load(std::memory_order_acquire);
        return (tail + capacity_ - head) % capacity_;
    }

    size_t capacity() const noexcept { return capacity_ - 1; }

private:
    size_t capacity_ = 1;
    std::unique_ptr<T[]> items_;
    std::atomic<size_t> head_{0};
    std::atomic<size_t> tail_{0};
};

} // namespace vurovo

// A fixed-capacity ring of float samples between one writing and one reading thread, in bulk.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>

namespace vurovo {

// Owned by a channel's recorder; the engine thread writes, the disk thread (or a flushing caller
// that holds the disk lock) reads.
class FloatRing {
public:
    // Not thread-safe: only while neither side runs.
    void reset(size_t capacity)
    {
        capacity_ = capacity + 1;
        data_ = std::make_unique<float[]>(capacity_);
        head_.store(0);
        tail_.store(0);
    }
    void clear() { head_.store(tail_.load()); }

    size_t capacity() const { return capacity_ ? capacity_ - 1 : 0; }

    size_t readable() const
    {
        if (!capacity_)
            return 0;
        return (tail_.load(std::memory_order_acquire) + capacity_ - head_.load(std::memory_order_acquire)) % capacity_;
    }
    size_t writable() const { return capacity() - readable(); }

    // Writes all of `count` samples or nothing; false when there is no room.
    bool write(const float* samples, size_t count) noexcept
    {
        if (count > writable())
            return false;
        size_t tail = tail_.load(std::memory_order_relaxed);
        const size_t first = std::min(count, capacity_ - tail);
        std::copy_n(samples, first, data_.get() + tail);
        std::copy_n(samples + first, count - first, data_.get());
        tail_.store((tail + count) % capacity_, std::memory_order_release);
        return true;
    }

    // Reads up to `count` samples, answers how many.
    size_t read(float* out, size_t count) noexcept
    {
        count = std::min(count, readable());
        size_t head = head_.load(std::memory_order_relaxed);
        const size_t first = std::min(count, capacity_ - head);
        std::copy_n(data_.get() + head, first, out);
        std::copy_n(data_.get(), count - first, out + first);
        head_.store((head + count) % capacity_, std::memory_order_release);
        return count;
    }

private:
    size_t capacity_ = 0;
    std::unique_ptr<float[]> data_;
    std::atomic<size_t> head_{0};
    std::atomic<size_t> tail_{0};
};

} // namespace vurovo

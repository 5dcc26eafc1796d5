// The helper threads' loop and the batch hand-over through one atomic claim word.
#include "vurovo/workerpool.h"

#include "vurovo/rtcheck.h"

#include <algorithm>

namespace vurovo {

namespace {

constexpr uint64_t kIndexMask = 0xFFFF;

inline void pause() noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace

bool WorkerPool::start(int helpers)
{
    stop();
    stopping_.store(false);
    for (int i = 0; i < helpers; ++i) {
        try {
            threads_.emplace_back([this, worker = i + 1] {
                while (true) {
                    sleeping_.fetch_add(1);
                    wake_.acquire();
                    sleeping_.fetch_sub(1);
                    if (stopping_.load())
                        return;
                    EngineThreadScope scope; // helpers run the processing path too
                    work(worker);
                }
            });
        } catch (const std::system_error&) {
            break;
        }
    }
    return !threads_.empty();
}

void WorkerPool::stop()
{
    if (threads_.empty())
        return;
    stopping_.store(true);
    wake_.release(static_cast<std::ptrdiff_t>(threads_.size()));
    for (auto& thread : threads_)
        thread.join();
    threads_.clear();
    // Wake-ups nobody took are dropped with the threads.
    while (wake_.try_acquire())
        ;
    sleeping_.store(0);
}

void WorkerPool::work(int worker) noexcept
{
    uint64_t word = batch_.load(std::memory_order_acquire);
    while (true) {
        const uint64_t count = (word >> 16) & kIndexMask;
        const uint64_t next = word & kIndexMask;
        if (next >= count)
            return;
        // The job and its context belong to the batch as long as the claim word is unchanged.
        const Job job = job_.load(std::memory_order_relaxed);
        void* context = context_.load(std::memory_order_relaxed);
        if (batch_.compare_exchange_weak(word, word + 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
            job(context, static_cast<int>(next), worker);
            done_.fetch_add(1, std::memory_order_release);
            word = batch_.load(std::memory_order_acquire);
        }
    }
}

void WorkerPool::run(int count, Job job, void* context) noexcept
{
    if (count <= 0)
        return;
    if (threads_.empty() || count == 1) {
        for (int i = 0; i < count; ++i)
            job(context, i, 0);
        return;
    }
    done_.store(0, std::memory_order_relaxed);
    job_.store(job, std::memory_order_relaxed);
    context_.store(context, std::memory_order_relaxed);
    const uint64_t epoch = (batch_.load(std::memory_order_relaxed) >> 32) + 1;
    batch_.store(epoch << 32 | (static_cast<uint64_t>(count) & kIndexMask) << 16, std::memory_order_release);
    // Wake only helpers that sleep (a busy one looks for jobs by itself), never more than useful.
    const int wanted = std::min({count - 1, sleeping_.load(std::memory_order_relaxed), helpers()});
    if (wanted > 0)
        wake_.release(wanted);
    work(0);
    while (done_.load(std::memory_order_acquire) < count)
        pause();
}

} // namespace vurovo

// The helper threads' loop and the batch hand-over through one atomic claim word.
#include "vurovo/workerpool.h"

#include "vurovo/rtcheck.h"

#include <algorithm>
#include <pthread.h>
#include <sched.h>
#include <system_error>

namespace vurovo {

namespace {

constexpr uint64_t kIndexMask = 0xFFFF;
constexpr int kSpinsBeforeYield = 256;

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
            threads_.emplace_back([this, worker = i + 1] { loop(worker); });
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
    // Two steps keep the block closed; any change ends the helpers' wait.
    block_.fetch_add(2);
    block_.notify_all();
    for (auto& thread : threads_)
        thread.join();
    threads_.clear();
    sleeping_.store(0);
}

void WorkerPool::loop(int worker) noexcept
{
    uint32_t seen = block_.load();
    uint32_t scheduling = 0;
    while (!stopping_.load()) {
        if (!(seen & 1)) {
            // Between blocks: sleep until the next one opens. The count is raised before the
            // block is read again, and beginBlock raises the block before it reads the count, so
            // either the wait sees the new block or beginBlock sees a sleeper to wake.
            sleeping_.fetch_add(1);
            block_.wait(seen);
            sleeping_.fetch_sub(1);
            seen = block_.load();
            continue;
        }
        // In a block: take batches as they come until the engine ends it.
        EngineThreadScope scope; // helpers run the processing path too
        followScheduling(scheduling);
        // Spinning politely: after a while without a batch the processor is offered to others.
        int idle = 0;
        while (block_.load(std::memory_order_acquire) == seen) {
            if (work(worker))
                idle = 0;
            else if (++idle < kSpinsBeforeYield)
                pause();
            else
                std::this_thread::yield();
        }
        seen = block_.load();
    }
}

void WorkerPool::beginBlock() noexcept
{
    if (threads_.empty())
        return;
    publishScheduling();
    block_.fetch_add(1);
    if (sleeping_.load() > 0)
        block_.notify_all();
}

void WorkerPool::publishScheduling() noexcept
{
    // Read once for each engine thread: a driver keeps its thread, so the cost is not paid a block.
    const pthread_t self = pthread_self();
    if (engineKnown_ && pthread_equal(self, engineThread_))
        return;
    engineKnown_ = true;
    engineThread_ = self;
    int policy = SCHED_OTHER;
    sched_param param{};
    if (pthread_getschedparam(self, &policy, &param) != 0)
        return;
    policy_.store(policy, std::memory_order_relaxed);
    priority_.store(param.sched_priority, std::memory_order_relaxed);
    scheduling_.fetch_add(1, std::memory_order_release);
}

void WorkerPool::followScheduling(uint32_t& followed) noexcept
{
    const uint32_t current = scheduling_.load(std::memory_order_acquire);
    if (current == followed)
        return;
    followed = current;
    sched_param param{};
    param.sched_priority = priority_.load(std::memory_order_relaxed);
    // Refused without the right to real-time scheduling: the helper then runs as it did.
    (void)pthread_setschedparam(pthread_self(), policy_.load(std::memory_order_relaxed), &param);
}

void WorkerPool::endBlock() noexcept
{
    if (!threads_.empty())
        block_.fetch_add(1, std::memory_order_release);
}

bool WorkerPool::work(int worker) noexcept
{
    uint64_t word = batch_.load(std::memory_order_acquire);
    int finished = 0;
    while (true) {
        const uint64_t count = (word >> 16) & kIndexMask;
        const uint64_t next = word & kIndexMask;
        if (next >= count)
            break;
        // The job and its context belong to the batch as long as the claim word is unchanged.
        const Job job = job_.load(std::memory_order_relaxed);
        void* context = context_.load(std::memory_order_relaxed);
        if (batch_.compare_exchange_weak(word, word + 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
            job(context, static_cast<int>(next), worker);
            ++finished;
            word = batch_.load(std::memory_order_acquire);
        }
    }
    // One count for all the jobs this call ran: the engine only waits for the total.
    if (finished > 0)
        done_.fetch_add(finished, std::memory_order_release);
    return finished > 0;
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
    work(0);
    while (done_.load(std::memory_order_acquire) < count)
        pause();
}

} // namespace vurovo

// Helper threads that share the jobs of one engine block with the engine thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <pthread.h>
#include <thread>
#include <vector>

namespace vurovo {

// Owned by the engine; started and stopped under its configuration lock while no block runs. Each
// job of a batch runs exactly once, on whichever thread claims it first. The engine thread claims
// jobs too and then waits only for jobs already claimed, so a helper that wakes late costs nothing.
//
// The helpers are woken once a block (beginBlock) and look for batches without sleeping until the
// block ends (endBlock): a batch handed over in the middle of the block finds them running instead
// of paying for a wake-up each. Between blocks they sleep. beginBlock, run and endBlock neither
// allocate nor take a lock.
class WorkerPool {
public:
    // A job: `worker` is 0 on the engine thread and 1..helpers() on the helpers.
    using Job = void (*)(void* context, int index, int worker);

    ~WorkerPool() { stop(); }
    // Starts `helpers` threads (false when none could start).
    bool start(int helpers);
    void stop();
    int helpers() const { return static_cast<int>(threads_.size()); }

    // Engine thread: the helpers wake for a block's batches, and go back to sleep after it.
    void beginBlock() noexcept;
    void endBlock() noexcept;
    // Engine thread: runs jobs 0..count-1 (count below 65536) and returns when all have run.
    void run(int count, Job job, void* context) noexcept;

private:
    void loop(int worker) noexcept;
    // Engine thread: makes its scheduling policy and priority known to the helpers, once for
    // each engine thread. Helper: takes on what was made known since `followed`.
    void publishScheduling() noexcept;
    void followScheduling(uint32_t& followed) noexcept;
    // Claims and runs jobs of the open batch until none is left; whether it ran any.
    bool work(int worker) noexcept;

    // What the engine writes once a batch, what every thread claims from, what the helpers count
    // their finished jobs in and what they sleep on lie on separate cache lines, so that a claim
    // or a count does not take the others' line away.
    static constexpr size_t kLine = 64;
    // The open batch: epoch << 32 | count << 16 | next job; the epoch never repeats.
    alignas(kLine) std::atomic<uint64_t> batch_{0};
    std::atomic<Job> job_{nullptr};
    std::atomic<void*> context_{nullptr};
    alignas(kLine) std::atomic<int> done_{0};
    // Odd while a block is open; the helpers wait on it between blocks.
    alignas(kLine) std::atomic<uint32_t> block_{0};
    std::atomic<int> sleeping_{0};
    std::atomic<bool> stopping_{false};
    // The engine thread's scheduling, which the helpers take on: were they to run below it, the
    // engine thread could wait for a job that a helper claimed and then lost its processor over.
    std::atomic<uint32_t> scheduling_{0};
    std::atomic<int> policy_{0};
    std::atomic<int> priority_{0};
    pthread_t engineThread_{}; // engine thread
    bool engineKnown_ = false;  // engine thread
    alignas(kLine) std::vector<std::thread> threads_;
};

} // namespace vurovo

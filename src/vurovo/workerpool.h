// Helper threads that share the jobs of one engine block with the engine thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <semaphore>
#include <thread>
#include <vector>

namespace vurovo {

// Owned by the engine; started and stopped under its configuration lock while no block runs. Each
// job of a batch runs exactly once, on whichever thread claims it first. The engine thread claims
// jobs too and then waits only for jobs already claimed, so a helper that wakes late costs nothing:
// run neither allocates nor takes a lock.
class WorkerPool {
public:
    // A job: `worker` is 0 on the engine thread and 1..helpers() on the helpers.
    using Job = void (*)(void* context, int index, int worker);

    ~WorkerPool() { stop(); }
    // Starts `helpers` threads (false when none could start).
    bool start(int helpers);
    void stop();
    int helpers() const { return static_cast<int>(threads_.size()); }

    // Engine thread: runs jobs 0..count-1 (count below 65536) and returns when all have run.
    void run(int count, Job job, void* context) noexcept;

private:
    void loop();
    // Claims and runs jobs of the open batch until none is left.
    void work(int worker) noexcept;

    std::vector<std::thread> threads_;
    std::counting_semaphore<1 << 20> wake_{0};
    std::atomic<int> sleeping_{0};
    std::atomic<bool> stopping_{false};
    // The open batch: epoch << 32 | count << 16 | next job; the epoch never repeats.
    std::atomic<uint64_t> batch_{0};
    std::atomic<Job> job_{nullptr};
    std::atomic<void*> context_{nullptr};
    std::atomic<int> done_{0};
};

} // namespace vurovo

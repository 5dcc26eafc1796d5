// Job throughput of the thread pool beside a plain pool of standard threads sharing one deque
// under one mutex. Each iteration hands a batch of small jobs over and waits until all have run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "frame/base/fthread.h"
#include "frame/base/fthreadworker.h"

namespace {

constexpr int kBatch = 1000;

// One job object shared by every submission: run counts, release does nothing.
class CountJob : public FThreadJob {
public:
    void run(int32_t value) override { done.fetch_add(value, std::memory_order_release); }
    void release() override {}
    void cancel() override {}
    std::atomic<int64_t> done{0};
};

void waitFor(const CountJob& job, int64_t target)
{
    while (job.done.load(std::memory_order_acquire) < target)
        std::this_thread::yield();
}

void BM_ThreadPool(benchmark::State& state)
{
    const auto threads = static_cast<int32_t>(state.range(0));
    auto* pool = new FThreadWorker("Bench", threads, FThread::kNormal);
    CountJob job;
    int64_t target = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            pool->submit(&job, 1);
        target += kBatch;
        waitFor(job, target);
    }
    pool->shutdown();
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// The baseline: a deque of (job, value) under a mutex, a condition variable, standard threads.
class BaselinePool {
public:
    explicit BaselinePool(int threads)
    {
        for (int i = 0; i < threads; ++i)
            threads_.emplace_back([this] { work(); });
    }
    ~BaselinePool()
    {
        {
            std::lock_guard guard(lock_);
            stopping_ = true;
        }
        ready_.notify_all();
        for (auto& thread : threads_)
            thread.join();
    }
    void submit(FThreadJob* job, int32_t value)
    {
        {
            std::lock_guard guard(lock_);
            queue_.emplace_back(job, value);
        }
        ready_.notify_one();
    }

private:
    void work()
    {
        for (;;) {
            std::pair<FThreadJob*, int32_t> entry;
            {
                std::unique_lock guard(lock_);
                ready_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty())
                    return;
                entry = queue_.front();
                queue_.pop_front();
            }
            entry.first->run(entry.second);
            entry.first->release();
        }
    }

    std::mutex lock_;
    std::condition_variable ready_;
    std::deque<std::pair<FThreadJob*, int32_t>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

void BM_StdBaseline(benchmark::State& state)
{
    CountJob job;
    BaselinePool pool(static_cast<int>(state.range(0)));
    int64_t target = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            pool.submit(&job, 1);
        target += kBatch;
        waitFor(job, target);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

BENCHMARK(BM_ThreadPool)->Arg(1)->Arg(2)->Arg(4)->UseRealTime();
BENCHMARK(BM_StdBaseline)->Arg(1)->Arg(2)->Arg(4)->UseRealTime();

} // namespace

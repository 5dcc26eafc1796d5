// Posting and delivering 100,000 deferred changes, against a plain mutex-guarded deque that
// neither looks up dependents nor coalesces.
#include <benchmark/benchmark.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "frame/base/fdependencies.h"

namespace {

constexpr int kChanges = 100000;

class Counter : public CmObject {
public:
    void update(CmObject*, int32_t code) override { sum += code; }
    int64_t sum = 0;
};

// objectCount models, each with the one counting dependent.
struct Models {
    explicit Models(int objectCount) : models(std::make_unique<CmObject[]>(objectCount)), count(objectCount)
    {
        for (int i = 0; i < count; ++i)
            FDependencies::addDependent(&models[i], &dependent);
    }
    ~Models()
    {
        for (int i = 0; i < count; ++i)
            FDependencies::removeDependent(&models[i], nullptr);
    }
    std::unique_ptr<CmObject[]> models;
    int count;
    Counter dependent;
};

// The baseline: every post queued, every entry delivered to its one dependent.
struct Baseline {
    void post(CmObject* object, int32_t code)
    {
        std::lock_guard guard(mutex);
        queue.emplace_back(object, code);
    }
    void deliver(Counter& dependent)
    {
        for (;;) {
            std::pair<CmObject*, int32_t> entry;
            {
                std::lock_guard guard(mutex);
                if (queue.empty())
                    return;
                entry = queue.front();
                queue.pop_front();
            }
            dependent.update(entry.first, entry.second);
        }
    }
    std::mutex mutex;
    std::deque<std::pair<CmObject*, int32_t>> queue;
};

void postFromThreads(int threads, const std::function<void(int)>& post)
{
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = t; i < kChanges; i += threads)
                post(i);
        });
    for (auto& worker : workers)
        worker.join();
}

// Distinct objects: nothing coalesces; state.range(0) posting threads.
void BM_DeferDistinct(benchmark::State& state)
{
    Models models(kChanges);
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        postFromThreads(threads, [&](int i) { FDependencies::deferChange(&models.models[i], 1); });
        FDependencies::flushDeferred();
    }
    benchmark::DoNotOptimize(models.dependent.sum);
    state.SetItemsProcessed(state.iterations() * kChanges);
}

void BM_BaselineDistinct(benchmark::State& state)
{
    Models models(kChanges);
    Baseline baseline;
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        postFromThreads(threads, [&](int i) { baseline.post(&models.models[i], 1); });
        baseline.deliver(models.dependent);
    }
    benchmark::DoNotOptimize(models.dependent.sum);
    state.SetItemsProcessed(state.iterations() * kChanges);
}

// 100,000 posts onto 1,000 objects: the registry delivers 1,000, the baseline all of them.
void BM_DeferCoalescing(benchmark::State& state)
{
    Models models(1000);
    for (auto _ : state) {
        for (int i = 0; i < kChanges; ++i)
            FDependencies::deferChange(&models.models[i % models.count], 1);
        FDependencies::flushDeferred();
    }
    benchmark::DoNotOptimize(models.dependent.sum);
    state.SetItemsProcessed(state.iterations() * kChanges);
}

void BM_BaselineCoalescing(benchmark::State& state)
{
    Models models(1000);
    Baseline baseline;
    for (auto _ : state) {
        for (int i = 0; i < kChanges; ++i)
            baseline.post(&models.models[i % models.count], 1);
        baseline.deliver(models.dependent);
    }
    benchmark::DoNotOptimize(models.dependent.sum);
    state.SetItemsProcessed(state.iterations() * kChanges);
}

} // namespace

BENCHMARK(BM_DeferDistinct)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BaselineDistinct)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeferCoalescing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineCoalescing)->Unit(benchmark::kMillisecond);

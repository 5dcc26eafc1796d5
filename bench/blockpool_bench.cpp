// Allocating and releasing small blocks through the block pool beside malloc/free, on 1 to 8
// threads. Each thread keeps a small window of live blocks, as event producers do.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "frame/base/fblockpool.h"

namespace {

constexpr int kWindow = 32;
constexpr size_t kBlockSize = 64;

FBlockPool gPool(2000, static_cast<int32_t>(kBlockSize));

void BM_BlockPool(benchmark::State& state)
{
    void* held[kWindow] = {};
    for (auto _ : state) {
        for (void*& block : held) {
            block = gPool.allocate(kBlockSize);
            benchmark::DoNotOptimize(block);
        }
        for (void* block : held)
            gPool.release(block, kBlockSize);
    }
    state.SetItemsProcessed(state.iterations() * kWindow);
}

void BM_MallocFree(benchmark::State& state)
{
    void* held[kWindow] = {};
    for (auto _ : state) {
        for (void*& block : held) {
            block = std::malloc(kBlockSize);
            benchmark::DoNotOptimize(block);
        }
        for (void* block : held)
            std::free(block);
    }
    state.SetItemsProcessed(state.iterations() * kWindow);
}

} // namespace

BENCHMARK(BM_BlockPool)->ThreadRange(1, 8)->UseRealTime();
BENCHMARK(BM_MallocFree)->ThreadRange(1, 8)->UseRealTime();

// The audio operator system's lifetime and its block procedure.
#include "aoperator/aoperatorsystem.h"

#include <atomic>

namespace {
std::atomic<bool> gRunning{false};
std::atomic<long> gBlocks{0};
} // namespace

bool startAudioOperators()
{
    if (gRunning.exchange(true))
        return false;
    gBlocks.store(0);
    return true;
}

bool stopAudioOperators() { return gRunning.exchange(false); }

bool areAudioOperatorsRunning() { return gRunning.load(); }

long countAudioOperatorBlocks() { return gBlocks.load(); }

void processAudioOperators()
{
    if (gRunning.load(std::memory_order_acquire))
        gBlocks.fetch_add(1, std::memory_order_relaxed);
}

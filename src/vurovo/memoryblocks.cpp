// The registry of memory blocks in use: one shared use per block, marked in the block's first word.
#include "vurovo/memoryblocks.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace vurovo {

namespace {

// Disk side only (the disk thread, an offline render): never the engine thread.
std::mutex registryLock;
std::unordered_map<const uint8_t*, std::weak_ptr<MemoryUse>>& registry()
{
    static std::unordered_map<const uint8_t*, std::weak_ptr<MemoryUse>> uses;
    return uses;
}

void markBlock(uint8_t* block, uint32_t word)
{
    std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(block)).store(word, std::memory_order_release);
}

} // namespace

MemoryUse::~MemoryUse()
{
    std::lock_guard lock(registryLock);
    auto found = registry().find(block_);
    // A newer use of the same block (taken while this one was ending) keeps it marked in use.
    if (found != registry().end() && !found->second.expired())
        return;
    if (found != registry().end())
        registry().erase(found);
    markBlock(block_, 1);
}

std::shared_ptr<MemoryUse> useMemoryBlock(uint8_t* block)
{
    std::lock_guard lock(registryLock);
    std::weak_ptr<MemoryUse>& slot = registry()[block];
    if (auto use = slot.lock())
        return use;
    auto use = std::make_shared<MemoryUse>(block);
    slot = use;
    markBlock(block, 0);
    return use;
}

} // namespace vurovo

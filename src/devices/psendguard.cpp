// Grace periods in two alternating generations: a send counts itself in the generation it began
// in; the main thread moves on to the next generation only when that one's old senders are gone,
// and what it retired is freed two generations later, when every send that saw it has ended.
#include "devices/psendguard.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

std::atomic<uint32_t> gGeneration{0};
std::atomic<int32_t> gSenders[2];

struct Retired {
    void* item;
    psend::FreeFunction free;
    uint32_t generation;
};
std::vector<Retired>& retiredItems()
{
    static std::vector<Retired> items; // main thread only
    return items;
}

// Moves on one generation when the senders of the generation about to be reused are gone.
bool advance()
{
    const uint32_t now = gGeneration.load(std::memory_order_seq_cst);
    if (gSenders[(now + 1) & 1].load(std::memory_order_seq_cst) != 0)
        return false;
    gGeneration.store(now + 1, std::memory_order_seq_cst);
    return true;
}

} // namespace

PSendGuard::PSendGuard()
{
    for (;;) {
        const uint32_t generation = gGeneration.load(std::memory_order_seq_cst);
        parity_ = generation & 1;
        gSenders[parity_].fetch_add(1, std::memory_order_seq_cst);
        if (gGeneration.load(std::memory_order_seq_cst) == generation)
            return;
        // The generation moved on meanwhile: count in the new one, so it cannot be missed.
        gSenders[parity_].fetch_sub(1, std::memory_order_seq_cst);
    }
}

PSendGuard::~PSendGuard() { gSenders[parity_].fetch_sub(1, std::memory_order_release); }

namespace psend {

void retire(void* item, FreeFunction free)
{
    if (!item)
        return;
    retiredItems().push_back(Retired{item, free, gGeneration.load(std::memory_order_seq_cst)});
    reclaim();
}

void reclaim()
{
    if (retiredItems().empty())
        return;
    // Two steps are enough for everything retired up to now.
    for (int i = 0; i < 2 && advance(); ++i) {
    }
    const uint32_t now = gGeneration.load(std::memory_order_seq_cst);
    // Freeing may retire more (a port let go retires its own list): the due items are taken out
    // of the list before any is freed.
    std::vector<Retired> pending;
    pending.swap(retiredItems());
    std::vector<Retired> due;
    for (const Retired& retired : pending)
        (now - retired.generation >= 2 ? due : retiredItems()).push_back(retired);
    for (const Retired& retired : due)
        retired.free(retired.item);
}

void synchronize()
{
    const uint32_t start = gGeneration.load(std::memory_order_seq_cst);
    while (gGeneration.load(std::memory_order_seq_cst) - start < 2) {
        if (!advance())
            std::this_thread::yield();
    }
    reclaim();
}

int32_t countRetired() { return int32_t(retiredItems().size()); }

} // namespace psend

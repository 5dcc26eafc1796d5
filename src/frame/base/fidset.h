// FIDSet, the allocator of integer ids that cycles through a range.
#pragma once

#include <atomic>
#include <cstdint>

#include "frame/base/cmobject.h"

// Hands out first + 1, first + 2, ... up to limit - 1, then first, first + 1, ... again. Ids given
// back are not tracked: they come round again only after the wrap. Owned by the program part that
// numbers its things (often a process-wide static); next may be called from any thread.
class FIDSet : public CmObject {
    OX_CLASS(FIDSet, CmObject)
public:
    FIDSet() : FIDSet(0, 0x7FFFFFFF) {}
    FIDSet(int32_t first, int32_t limit) : first_(first), limit_(limit), last_(first) {}
    FIDSet(const FIDSet& other);
    FIDSet& operator=(const FIDSet& other);

    int32_t next();
    // Gives an id back; it has no effect.
    void remove(int32_t id) { (void)id; }

    int32_t getFirst() const { return first_; }
    int32_t getLimit() const { return limit_; }
    int32_t getLast() const { return last_.load(std::memory_order_relaxed); }

private:
    int32_t first_;
    int32_t limit_;
    std::atomic<int32_t> last_;
};

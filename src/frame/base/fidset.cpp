// The cycling id allocator.
#include "frame/base/fidset.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(FIDSet, 0)

FIDSet::FIDSet(const FIDSet& other) : CmObject(other), first_(other.first_), limit_(other.limit_), last_(other.getLast()) {}

FIDSet& FIDSet::operator=(const FIDSet& other)
{
    first_ = other.first_;
    limit_ = other.limit_;
    last_.store(other.getLast(), std::memory_order_relaxed);
    return *this;
}

int32_t FIDSet::next()
{
    // One atomic step, so two threads drawing at once never get the same id.
    int32_t last = last_.load(std::memory_order_relaxed);
    int32_t id;
    do {
        const int64_t following = static_cast<int64_t>(last) + 1; // no overflow at the top of the range
        id = following < limit_ ? static_cast<int32_t>(following) : first_;
    } while (!last_.compare_exchange_weak(last, id, std::memory_order_relaxed));
    return id;
}

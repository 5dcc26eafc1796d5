// The media pool: ids given out in increasing order.
#include "media/ppool.h"

#include <atomic>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PPool, 0)

int32_t PPool::getId()
{
    static std::atomic<int32_t> lastId{0};
    if (id_ == 0)
        id_ = ++lastId;
    return id_;
}

bool PPool::containsClip(const CmObject*) const { return false; }

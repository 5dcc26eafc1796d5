// The plain heap allocator and the three process-wide allocator instances.
#include "frame/base/fallocator.h"

#include <cstdlib>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(FAllocator, 0)
OX_REGISTER_CLASS(FSharedAllocator, 0)
OX_REGISTER_CLASS(FLockedAllocator, 0)

FAllocator gAllocator;
FSharedAllocator gSharedAllocator;
FLockedAllocator gLockedAllocator;

void* FAllocator::allocate(int32_t size)
{
    if (size < 0)
        return nullptr;
    return std::malloc(static_cast<size_t>(size));
}

void* FAllocator::reallocate(void* block, int32_t size)
{
    if (size < 0)
        return nullptr;
    // realloc with size 0 may free the block and answer null, which the caller would take for a
    // failure and free again.
    return std::realloc(block, size == 0 ? 1 : static_cast<size_t>(size));
}

bool FAllocator::free(void* block)
{
    std::free(block);
    return true;
}

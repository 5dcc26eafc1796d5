// The framework's three allocator classes: FAllocator (the plain heap), FSharedAllocator (the same
// heap under another name) and FLockedAllocator (no heap behind it), with their one instance each.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

// Stateless; one static instance (gAllocator) lives for the whole run and may be used from any
// thread, since the heap of the run-time library is thread-safe. The allocation operations are
// plain members: the static type of the allocator picks the operation.
class FAllocator : public CmObject {
    OX_CLASS(FAllocator, CmObject)
public:
    FAllocator() = default;

    // A new block of that many bytes; null for a negative size or when the heap has none.
    void* allocate(int32_t size);
    // The block resized, contents kept up to the smaller size; null when it fails, and then the old
    // block is still the caller's. A size of 0 keeps a (one-byte) block instead of freeing it, so a
    // null answer always means the old block is untouched.
    void* reallocate(void* block, int32_t size);
    // Gives the block back to the heap; true (also for null).
    bool free(void* block);
};

// Forwards to FAllocator, so both behave alike. One static instance, gSharedAllocator.
class FSharedAllocator : public FAllocator {
    OX_CLASS(FSharedAllocator, FAllocator)
public:
    FSharedAllocator() = default;

    void* allocate(int32_t size) { return FAllocator::allocate(size); }
    void* reallocate(void* block, int32_t size) { return FAllocator::reallocate(block, size); }
    bool free(void* block) { return FAllocator::free(block); }
};

// Has no heap: nothing allocates through it. allocate and reallocate answer null, free answers
// false and leaves the block alone. One static instance, gLockedAllocator.
class FLockedAllocator : public FAllocator {
    OX_CLASS(FLockedAllocator, FAllocator)
public:
    FLockedAllocator() = default;

    void* allocate(int32_t) { return nullptr; }
    void* reallocate(void*, int32_t) { return nullptr; }
    bool free(void*) { return false; }
};

extern FAllocator gAllocator;
extern FSharedAllocator gSharedAllocator;
extern FLockedAllocator gLockedAllocator;

// The global allocation functions of a test binary that counts some of its heap allocations: plain
// malloc and free underneath, every form replaced so that no pair is mismatched. Include it in one
// file of the binary, after declaring the binary's own test of whether an allocation counts.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

// Defined by the binary: called on every allocation, counts it when it should.
void noteAllocation();

namespace countedallocation {

inline void* allocate(std::size_t size, std::size_t alignment = 0)
{
    noteAllocation();
    if (size == 0)
        size = 1;
    void* block = alignment > alignof(std::max_align_t)
                      ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                      : std::malloc(size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

template <class Allocate>
void* allocateOrNull(Allocate allocate) noexcept
{
    try {
        return allocate();
    } catch (...) {
        return nullptr;
    }
}

} // namespace countedallocation

void* operator new(std::size_t size) { return countedallocation::allocate(size); }
void* operator new[](std::size_t size) { return countedallocation::allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return countedallocation::allocate(size, std::size_t(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return countedallocation::allocate(size, std::size_t(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return countedallocation::allocateOrNull([=] { return countedallocation::allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return countedallocation::allocateOrNull([=] { return countedallocation::allocate(size); });
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

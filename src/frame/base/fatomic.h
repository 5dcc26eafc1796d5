// Interlocked add on a plain 32-bit integer in memory; each operation returns the value before.
#pragma once

#include <atomic>
#include <cstdint>

inline int32_t atomicAdd(int32_t& value, int32_t n)
{
    return std::atomic_ref<int32_t>(value).fetch_add(n, std::memory_order_acq_rel);
}
inline int32_t atomicIncrement(int32_t& value) { return atomicAdd(value, 1); }
inline int32_t atomicDecrement(int32_t& value) { return atomicAdd(value, -1); }

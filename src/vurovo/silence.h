// Silent blocks: clearing them, and telling them apart, cheaply in every build.
#pragma once

#include <cstdint>
#include <cstring>

namespace vurovo {

// An all-zero float is all-zero bytes, so the library's memset clears a block; it stays fast in the
// unoptimised and sanitized builds, where a loop over the samples does not.
inline void clearBlock(float* samples, int frames) noexcept
{
    if (frames > 0)
        std::memset(samples, 0, sizeof(float) * static_cast<size_t>(frames));
}

// Whether every sample's bits are zero: the first is, and each equals the one before. A -0.0 counts
// as sound, which only costs the work it would have cost anyway.
inline bool isSilent(const float* samples, int frames) noexcept
{
    if (frames <= 0)
        return true;
    uint32_t first = 0;
    std::memcpy(&first, samples, sizeof first);
    return first == 0 && std::memcmp(samples, samples + 1, sizeof(float) * static_cast<size_t>(frames - 1)) == 0;
}

} // namespace vurovo

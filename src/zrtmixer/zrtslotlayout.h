// How mixer channels take engine channel slots: a mono channel the next slot, a stereo channel the
// next even slot and its odd partner. Audio channels use slots 0 to 95, group channels 96 to 351.
#pragma once

#include <cstdint>

namespace zrtslots {

constexpr int32_t kAudioSlots = 96;
constexpr int32_t kFirstGroupSlot = 96;
constexpr int32_t kSlotCount = 352;
// The preview pair follows the audio channels.
constexpr int32_t kPreviewPair = 2;

constexpr int32_t roundUpToEven(int32_t n) { return (n + 1) & ~1; }

// The slot a channel takes at the cursor; the cursor moves past it (and past its partner).
constexpr int32_t place(int32_t& cursor, bool stereo)
{
    if (stereo)
        cursor = roundUpToEven(cursor);
    const int32_t slot = cursor;
    cursor += stereo ? 2 : 1;
    return slot;
}

} // namespace zrtslots

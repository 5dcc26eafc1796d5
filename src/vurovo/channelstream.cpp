// The engine thread's side of a channel's read-ahead.
#include "vurovo/channelstream.h"

#include <algorithm>

namespace vurovo {

void ChannelStream::dropStale() noexcept
{
    const uint32_t current = generation.load(std::memory_order_acquire);
    while (StreamBlock* block = ring.front()) {
        if (block->generation == current)
            break;
        ring.pop();
    }
}

int ChannelStream::read(int64_t position, float* out, int frames) noexcept
{
    const uint32_t current = generation.load(std::memory_order_acquire);
    const bool primed = primedGeneration == current;
    int done = 0;
    int missing = 0;
    while (done < frames) {
        StreamBlock* block = ring.front();
        const int64_t at = position + done;
        if (!block) {
            std::fill(out + done, out + frames, 0.0f);
            missing += frames - done;
            break;
        }
        if (block->generation != current || block->start + block->frames <= at) {
            ring.pop();
            continue;
        }
        if (block->start > at) {
            // Nothing was read for these positions: silence, counted as late.
            const int gap = static_cast<int>(std::min<int64_t>(block->start - at, frames - done));
            std::fill_n(out + done, gap, 0.0f);
            missing += gap;
            done += gap;
            continue;
        }
        const int from = static_cast<int>(at - block->start);
        const int count = std::min(block->frames - from, frames - done);
        std::copy_n(block->data + from, count, out + done);
        primedGeneration = current;
        done += count;
        if (from + count == block->frames)
            ring.pop();
    }
    return primed ? missing : 0;
}

} // namespace vurovo

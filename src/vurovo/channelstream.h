// What flows between the disk thread and the engine thread for one engine channel: the samples read
// ahead for playback and the samples recorded for its file.
#pragma once

#include "vurovo/floatring.h"
#include "vurovo/memoryblocks.h"
#include "vurovo/pcm.h"
#include "vurovo/spscring.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace vurovo {

constexpr int kStreamBlockFrames = 256;

// A run of decoded samples, tagged with where it plays and for which locate it was read.
// Written whole by the disk side before it is published, so a ring's blocks start uninitialised
// (a ring's memory is touched only as it is used).
struct StreamBlock {
    int64_t start;
    int32_t frames;
    uint32_t generation;
    float data[kStreamBlockFrames];
};

// One piece of a channel's material as the feeder handed it over: a file range, a range of a memory
// block, or silence (neither).
struct PlaySegment {
    int64_t start = 0;
    int64_t length = 0;
    int64_t fileOffset = 0;  // frames
    int64_t dataOffset = 0;  // bytes
    PcmFormat format;
    float gain = 1;
    std::string path;
    std::shared_ptr<MemoryUse> memory;  // the block played from, kept marked in use while held
};

// Owned by the engine, one per possible engine channel, never moved. Fields marked "disk" belong to
// whoever holds the disk lock; atomics are shared with the engine thread.
struct ChannelStream {
    // Playback: the disk side pushes blocks, the engine thread pops them.
    SpscRing<StreamBlock> ring;
    std::atomic<uint32_t> generation{1};    // raised on every locate or invalidation
    std::atomic<bool> pairHead{false};      // an even channel whose partner plays its second channel
    std::atomic<int64_t> resetPosition{0};  // where reading starts after that
    uint32_t producerGeneration = 0;        // disk
    int64_t fedUpTo = 0;                    // disk: the feeder has covered positions below this
    int64_t decodedUpTo = 0;                // disk: blocks were pushed for positions below this
    std::deque<PlaySegment> segments;       // disk

    // Recording: the engine thread writes input samples, the disk side writes them to the file.
    FloatRing recordRing;
    std::atomic<int> recordFd{-1};
    int64_t writeOffset = 0;                // disk: next byte of the file
    std::atomic<bool> armed{false};
    std::atomic<bool> recording{false};     // set and cleared under the engine's configuration lock
    std::atomic<int64_t> triggerPosition{0};
    std::atomic<bool> fileFull{false};

    uint32_t primedGeneration = 0;          // engine thread: samples of this generation arrived

    // Engine thread: fills `out` with the samples of [position, position + frames) and answers how
    // many of them were not there in time (those are silence). Right after a locate nothing is late:
    // reading ahead has only begun.
    int read(int64_t position, float* out, int frames) noexcept;
    // Engine thread: drops blocks read for an earlier locate.
    void dropStale() noexcept;
};

} // namespace vurovo

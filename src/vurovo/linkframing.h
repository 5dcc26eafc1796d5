// Frames of bytes carried as a bit stream in the low bits of audio samples: flags between frames,
// a zero stuffed after five ones inside them, and a CRC at their end.
#pragma once

#include <cstdint>

namespace vurovo {

constexpr int kMaxLinkPayload = 1024;                 // bytes of one packet's payload
constexpr int kMaxLinkFrame = kMaxLinkPayload + 32;   // bytes of one frame before its CRC

// CRC-16 (polynomial 0x1021, start 0xFFFF) of `size` bytes.
uint16_t linkCrc(const uint8_t* data, int size) noexcept;

// Turns frames into bits. Owned by the engine thread; fixed size, never allocates.
class LinkEncoder {
public:
    // Whether the last frame has gone out (only flags follow).
    bool idle() const noexcept { return next_ >= count_; }
    // Starts sending `size` bytes (at most kMaxLinkFrame) and their CRC; only when idle.
    void load(const uint8_t* frame, int size) noexcept;
    // The next bit; flags while idle.
    int nextBit() noexcept;
    void reset() noexcept { next_ = count_ = 0; idleBit_ = 0; }

private:
    void put(int bit) noexcept { bits_[count_++] = static_cast<uint8_t>(bit); }
    void putFlag() noexcept;

    // At most 8 flag bits, 8 bits per byte with one stuffed bit per five, 8 flag bits.
    uint8_t bits_[16 + (kMaxLinkFrame + 2) * 8 * 6 / 5 + 8];
    int count_ = 0;
    int next_ = 0;
    int idleBit_ = 0;
};

// Turns bits back into frames whose CRC holds. Owned by the engine thread; never allocates.
class LinkDecoder {
public:
    // Takes one bit; answers the size of a frame that has just ended whole (its bytes in frame()),
    // else 0.
    int push(int bit) noexcept;
    const uint8_t* frame() const noexcept { return bytes_; }
    void reset() noexcept { ones_ = 0; bits_ = 0; hunting_ = true; }

private:
    void append(int bit) noexcept;

    uint8_t bytes_[kMaxLinkFrame + 2 + 2];
    int bits_ = 0;
    int ones_ = 0;
    bool hunting_ = true; // waiting for a flag (at the start, after an abort or an overflow)
};

} // namespace vurovo

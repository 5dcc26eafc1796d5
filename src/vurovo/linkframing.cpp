// Bit stuffing, flags and the CRC of link frames.
#include "vurovo/linkframing.h"

namespace vurovo {

namespace {
constexpr uint8_t kFlag = 0x7E;
}

uint16_t linkCrc(const uint8_t* data, int size) noexcept
{
    uint16_t crc = 0xFFFF;
    for (int i = 0; i < size; ++i) {
        crc ^= static_cast<uint16_t>(data[i] << 8);
        for (int b = 0; b < 8; ++b)
            crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

void LinkEncoder::putFlag() noexcept
{
    for (int b = 7; b >= 0; --b)
        put((kFlag >> b) & 1);
}

void LinkEncoder::load(const uint8_t* frame, int size) noexcept
{
    if (size < 0 || size > kMaxLinkFrame)
        return;
    count_ = next_ = 0;
    putFlag();
    const uint16_t crc = linkCrc(frame, size);
    int ones = 0;
    for (int i = 0; i < size + 2; ++i) {
        const uint8_t byte = i < size ? frame[i] : static_cast<uint8_t>(i == size ? crc >> 8 : crc & 0xFF);
        for (int b = 7; b >= 0; --b) {
            const int bit = (byte >> b) & 1;
            put(bit);
            ones = bit ? ones + 1 : 0;
            if (ones == 5) {
                put(0); // never six ones inside a frame: those belong to flags
                ones = 0;
            }
        }
    }
    putFlag();
}

int LinkEncoder::nextBit() noexcept
{
    if (next_ < count_)
        return bits_[next_++];
    const int bit = (kFlag >> (7 - idleBit_)) & 1;
    idleBit_ = (idleBit_ + 1) & 7;
    return bit;
}

void LinkDecoder::append(int bit) noexcept
{
    if (bits_ >= static_cast<int>(sizeof bytes_) * 8) {
        hunting_ = true; // longer than any frame: noise, not data
        return;
    }
    uint8_t& byte = bytes_[bits_ / 8];
    if (bits_ % 8 == 0)
        byte = 0;
    byte = static_cast<uint8_t>(byte | bit << (7 - bits_ % 8));
    ++bits_;
}

int LinkDecoder::push(int bit) noexcept
{
    if (bit) {
        if (++ones_ >= 7)
            hunting_ = true; // an abort: seven ones are neither data nor a flag
        else if (ones_ <= 5 && !hunting_)
            append(1);
        return 0;
    }
    const int ones = ones_;
    ones_ = 0;
    if (ones == 5) // a stuffed zero
        return 0;
    if (ones != 6) {
        if (!hunting_)
            append(0);
        return 0;
    }
    // A flag ends what came before. Its leading zero and five ones went in as data.
    const int frameBits = bits_ - 6;
    const bool whole = !hunting_ && frameBits >= 8 * 3 && frameBits % 8 == 0;
    bits_ = 0;
    hunting_ = false;
    if (!whole)
        return 0;
    const int size = frameBits / 8 - 2;
    const uint16_t crc = static_cast<uint16_t>(bytes_[size] << 8 | bytes_[size + 1]);
    return linkCrc(bytes_, size) == crc ? size : 0;
}

} // namespace vurovo

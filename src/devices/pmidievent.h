// The port-level MIDI messages: PMidiEvent, one short message (a status with its channel and up to
// three data bytes), and PSysexEvent over PSysexChunk, a system-exclusive message of any length.
// Both come from fixed pools, so the threads that send them never touch the heap.
#pragma once

#include <cstddef>
#include <cstdint>

#include "devices/pevent.h"

// Reference-counted like every event. `new` answers null when the pool is empty: a sender on a
// real-time thread then drops the message.
class PMidiEvent : public PEvent {
    OX_CLASS(PMidiEvent, PEvent)
public:
    static constexpr int32_t kPoolSize = 8192;

    PMidiEvent() = default;
    PMidiEvent(uint8_t status, uint8_t data1, uint8_t data2) : status_(status), data1_(data1), data2_(data2) {}
    PMidiEvent(const PMidiEvent& other) = default;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;
    // Events still out of the pool (for tests and the pool's own checks).
    static int32_t countInUse();

    // A channel message's status without its channel (0x90 note-on); a system message's whole.
    uint8_t getStatus() const { return status_ < 0xF0 ? uint8_t(status_ & 0xF0) : status_; }
    // The low nibble of a channel message's status; 0 for system messages.
    uint8_t getChannel() const { return status_ < 0xF0 ? uint8_t(status_ & 0x0F) : 0; }
    // No effect on a system message.
    void setChannel(uint8_t channel)
    {
        if (status_ < 0xF0)
            status_ = uint8_t((status_ & 0xF0) | (channel & 0x0F));
    }
    uint8_t getData1() const { return data1_; }
    void setData1(uint8_t value) { data1_ = value; }
    uint8_t getData2() const { return data2_; }
    void setData2(uint8_t value) { data2_ = value; }
    uint8_t getData3() const { return data3_; }
    void setData3(uint8_t value) { data3_ = value; }
    // The bytes on the wire: the status, then as many data bytes as the status takes (1 to 3).
    int32_t getWireBytes(uint8_t out[3]) const;

private:
    uint8_t status_ = 0;
    uint8_t data1_ = 0;
    uint8_t data2_ = 0;
    uint8_t data3_ = 0;
};

// A block of system-exclusive bytes, chained to further blocks for long messages. Counted with an
// atomic count (events on any thread share it). Messages up to kInlineSize bytes live in the block
// itself, so making one never allocates; longer ones are made on the main thread.
class PSysexChunk : public FThreadShared {
    OX_CLASS(PSysexChunk, FThreadShared)
public:
    static constexpr int32_t kInlineSize = 32;
    static constexpr int32_t kPoolSize = 1024;

    PSysexChunk() = default;
    // Copies the bytes; a length of 0 or less means up to and including the first 0xF7.
    PSysexChunk(const uint8_t* data, int32_t length);
    PSysexChunk(const PSysexChunk& other);
    PSysexChunk& operator=(const PSysexChunk&) = delete;
    ~PSysexChunk() override;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // False when a long message cannot be held (no memory).
    bool setData(const uint8_t* data, int32_t length);
    const uint8_t* getData() const { return heap_ ? heap_ : inline_; }
    int32_t getLength() const { return length_; }
    // Takes over the caller's reference to the next block.
    void setNext(PSysexChunk* next);
    PSysexChunk* getNext() const { return next_; }
    // The bytes of this block and every block after it.
    int32_t getTotalLength() const;
    // A byte over the chain; 0 beyond the end.
    uint8_t at(int32_t index) const;
    // Up to max bytes of the chain into out; answers how many.
    int32_t copyBytes(uint8_t* out, int32_t max) const;

    // The total length twice, then the bytes of each block; reading takes the first length and
    // checks it against the bytes left.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

private:
    uint8_t inline_[kInlineSize] = {};
    uint8_t* heap_ = nullptr; // owned
    int32_t length_ = 0;
    PSysexChunk* next_ = nullptr; // retained
};

// A system-exclusive message over a shared chunk.
class PSysexEvent : public PEvent {
    OX_CLASS(PSysexEvent, PEvent)
public:
    static constexpr int32_t kPoolSize = 1024;

    PSysexEvent() = default;
    // Retains the chunk.
    explicit PSysexEvent(PSysexChunk* chunk);
    PSysexEvent(const PSysexEvent& other);
    ~PSysexEvent() override;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    PSysexChunk* getChunk() const { return chunk_; }
    const uint8_t* getData() const { return chunk_ ? chunk_->getData() : nullptr; }
    int32_t getDataLength() const { return chunk_ ? chunk_->getTotalLength() : 0; }

private:
    PSysexChunk* chunk_ = nullptr; // retained
};

namespace pmidi {
// The bytes on the wire of a port-level MIDI message of either kind, up to max; 0 for other events.
int32_t wireBytes(const PEvent* event, uint8_t* out, int32_t max);
} // namespace pmidi

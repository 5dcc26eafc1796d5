// The port-level MIDI messages: PMidiEvent, one short message (a status with its channel and up to
// three data bytes); PMidiString, a bundle of messages that travels as one; PSysexEvent over
// PSysexChunk, a system-exclusive message of any length. All three come from one recycling pool,
// so the threads that pass them on never wait for the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "devices/pevent.h"

// Reference-counted like every event. `new` answers null only on a real-time thread when the
// pool's blocks are all out: that sender then drops the message.
class PMidiEvent : public PEvent {
    OX_CLASS(PMidiEvent, PEvent)
public:
    // Flag bits of the MIDI layer (beside PEvent::kNeedsClockTime).
    static constexpr uint16_t kLive = 0x0010;        // played through in real time
    static constexpr uint16_t kNotForOutput = 0x0040; // never sent to an output socket
    static constexpr uint16_t kTuningValid = 0x0080;
    static constexpr uint16_t kNotForOutput2 = 0x0200; // likewise, set by the players
    static constexpr uint16_t kReceived = 0x0800;     // came in from a MIDI input

    // Blocks kept for reuse; more are lent by the heap while many events are out at once.
    static constexpr int32_t kPoolSize = 2000;

    PMidiEvent() = default;
    PMidiEvent(uint8_t status, uint8_t data1, uint8_t data2) : status_(status), data1_(data1), data2_(data2) {}
    PMidiEvent(const PMidiEvent& other) = default;

    // One pool serves this class and its subclasses.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;
    // Blocks of the pool now out (for tests and the pool's own checks).
    static int32_t countInUse();

    // A channel message's kind without its channel (0x90 note-on); a system message's whole status.
    uint8_t getStatus() const { return status_ < 0xF0 ? uint8_t(status_ & 0xF0) : status_; }
    // A system status replaces the whole byte; a channel kind keeps the channel.
    void setStatus(uint8_t status)
    {
        status_ = status >= 0xF0 ? status : uint8_t((status & 0xF0) | (status_ & 0x0F));
    }
    // The status byte as it goes on the wire.
    uint8_t getRawStatus() const { return status_; }
    // The low nibble of the status, for system messages too.
    uint8_t getChannel() const { return uint8_t(status_ & 0x0F); }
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
    // Never on the wire by itself: a note-on's release velocity for the note-off made for it.
    uint8_t getData3() const { return data3_; }
    void setData3(uint8_t value) { data3_ = value; }
    // The pitch-bend pair: data1 the low seven bits.
    int32_t get14BitValue() const { return data1_ | (data2_ << 7); }
    void set14BitValue(int32_t value)
    {
        data1_ = uint8_t(value & 0x7F);
        data2_ = uint8_t((value >> 7) & 0x7F);
    }
    // A per-note tuning that travels with a sounding note-on only; 0 never clears one.
    void setTuning(int32_t value);
    int32_t getTuning() const;
    bool isNoteOn() const { return getStatus() == 0x90; }
    bool isNoteOff() const { return getStatus() == 0x80; }

    // The bytes on the wire: the status, then as many data bytes as the status takes (1 to 3).
    int32_t getWireBytes(uint8_t out[3]) const;
    // The event's line, then "MIDI " with kind, channel, data1 and data2 in hexadecimal.
    void dump(std::ostream& out) const override;

private:
    uint8_t status_ = 0;
    uint8_t data1_ = 0;
    uint8_t data2_ = 0;
    uint8_t data3_ = 0;
    uint8_t tuning_ = 0;
};

// A bundle of messages sent as one (a program change with its bank selects). It owns its entries:
// adding one hands over the caller's reference, taking one out hands it back.
class PMidiString : public PMidiEvent {
    OX_CLASS(PMidiString, PMidiEvent)
public:
    PMidiString() = default;
    // A new event (time -1.0, no flags) holding clones of the other's entries in their order.
    PMidiString(const PMidiString& other);
    ~PMidiString() override;

    int32_t getCount() const { return int32_t(entries_.size()); }
    PMidiEvent* getEntry(int32_t index) const;
    bool addEntry(PMidiEvent* event);
    // Unlinked and unreleased; null out of range.
    PMidiEvent* takeEntry(int32_t index);
    PMidiEvent* takeFirst() { return takeEntry(0); }

private:
    std::vector<PMidiEvent*> entries_; // owned
};

// A block of system-exclusive bytes, chained to further blocks (retained) when a message is held in
// parts. Counted with an atomic count (events on any thread share it). Up to kInlineSize bytes
// live in the block itself, so making a short one never allocates; longer ones grow on the heap in
// steps of kGrowth.
class PSysexChunk : public FThreadShared {
    OX_CLASS(PSysexChunk, FThreadShared)
public:
    static constexpr int32_t kInlineSize = 32;
    static constexpr int32_t kGrowth = 32;
    static constexpr int32_t kPoolSize = 1024;

    PSysexChunk() = default;
    // Copies the bytes; a length of 0 or less means up to and including the first 0xF7.
    PSysexChunk(const uint8_t* data, int32_t length);
    PSysexChunk(const PSysexChunk& other);
    PSysexChunk& operator=(const PSysexChunk&) = delete;
    ~PSysexChunk() override;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // The block holds exactly these bytes. A length of 0 or less means up to and including the
    // first 0xF7, which the bytes must then hold. False when no memory could be had.
    bool setData(const uint8_t* data, int32_t length);
    // Both append to the last block of the chain; false when no memory could be had.
    bool appendByte(uint8_t byte);
    bool appendBytes(const uint8_t* data, int32_t length);
    const uint8_t* getData() const { return heap_ ? heap_ : inline_; }
    int32_t getLength() const { return length_; }
    int32_t getCapacity() const { return heap_ ? capacity_ : kInlineSize; }
    // Takes over the caller's reference to the next block.
    void setNext(PSysexChunk* next);
    PSysexChunk* getNext() const { return next_; }
    // The bytes of this block and every block after it.
    int32_t getTotalLength() const;
    // A byte over the chain; 0 beyond the end.
    uint8_t getByte(int32_t index) const;
    // Up to max bytes of the chain into out; answers how many.
    int32_t copyBytes(uint8_t* out, int32_t max) const;
    // At least one byte, and the chain's last is 0xF7.
    bool isComplete() const;

    // The total length twice, then the bytes of each block; reading takes the first length, checks
    // it against the bytes left and puts the whole message into this one block.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

private:
    PSysexChunk* last();
    // Room for at least `needed` bytes, growing to `wanted`.
    bool reserve(int32_t needed, int32_t wanted);

    uint8_t inline_[kInlineSize] = {};
    uint8_t* heap_ = nullptr; // owned
    int32_t capacity_ = 0;    // of heap_
    int32_t length_ = 0;
    PSysexChunk* next_ = nullptr; // retained
};

// A system-exclusive message (status 0xF0) over a shared chunk: copies share the bytes.
class PSysexEvent : public PMidiEvent {
    OX_CLASS(PSysexEvent, PMidiEvent)
public:
    PSysexEvent() : PMidiEvent(0xF0, 0, 0) {}
    // Retains the chunk.
    explicit PSysexEvent(PSysexChunk* chunk);
    PSysexEvent(const uint8_t* data, int32_t length);
    PSysexEvent(const PSysexEvent& other);
    ~PSysexEvent() override;

    // Each makes the chunk when there is none; false when it could not be had.
    bool setData(const uint8_t* data, int32_t length);
    bool appendByte(uint8_t byte);
    bool appendBytes(const uint8_t* data, int32_t length);

    PSysexChunk* getChunk() const { return chunk_; }
    // Never null: without a chunk, an empty text.
    const uint8_t* getData() const;
    int32_t getDataLength() const { return chunk_ ? chunk_->getTotalLength() : 0; }
    uint8_t getByte(int32_t index) const { return chunk_ ? chunk_->getByte(index) : 0; }
    bool isComplete() const { return chunk_ && chunk_->isComplete(); }

private:
    bool ensureChunk();

    PSysexChunk* chunk_ = nullptr; // retained
};

namespace pmidi {
// The bytes on the wire of a port-level MIDI message of either kind, up to max; 0 for other events.
int32_t wireBytes(const PEvent* event, uint8_t* out, int32_t max);
// The data bytes a status takes on the wire (0 to 2); 0 for 0xF0 and other system messages alone.
int32_t dataBytesOf(uint8_t status);
} // namespace pmidi

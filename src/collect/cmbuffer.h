// CmBuffer: a growable block of bytes with an append position, for byte strings and binary
// attribute payloads.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

class CmCString;

// A plain value object owned by one holder (not reference counted); no lock: its holder uses it on
// one thread at a time. The block comes from the process heap (malloc), so a detached block is
// given back with free. Bytes 0..length - 1 are the filled part; length never exceeds size.
class CmBuffer : public CmObject {
    OX_CLASS(CmBuffer, CmObject)
public:
    static constexpr int32_t kDefaultGrowStep = 4096;

    CmBuffer() = default;
    CmBuffer(uint32_t size, uint8_t fill);
    CmBuffer(const void* block, uint32_t size);
    CmBuffer(const CmBuffer& other);
    CmBuffer& operator=(const CmBuffer& other);
    ~CmBuffer() override;

    // Reallocates to n bytes (0 frees); new bytes are not cleared; the length is cut to the size.
    void setSize(uint32_t n);
    void reserve(uint32_t n);
    // setSize, then fills the whole block (fillAll) or only the bytes beyond the old size.
    void resize(uint32_t n, uint8_t fill, bool fillAll);
    bool setLength(uint32_t n);
    void clear() { length_ = 0; }
    void fill(uint8_t byte);

    bool appendByte(uint8_t byte);
    bool append(const void* block, uint32_t n);
    bool appendText(const char* text);
    bool appendString(const CmCString& string);
    // With the terminating zero (a single zero for an empty string).
    bool appendCString(const CmCString& string);
    void insertSpace(uint32_t n);
    bool move(uint32_t from, uint32_t to, uint32_t n);

    // The byte at the offset, or a zero byte of this thread (reset on each such call) out of range.
    uint8_t* at(uint32_t offset);
    // Same size and same size bytes; the length does not count.
    bool equals(const CmBuffer& other) const;
    // Hands the block (from malloc) to the caller and leaves the buffer empty.
    void* detach();

    uint8_t* getData() { return data_; }
    const uint8_t* getData() const { return data_; }
    uint32_t getSize() const { return size_; }
    uint32_t getLength() const { return length_; }
    int32_t getGrowStep() const { return growStep_; }
    void setGrowStep(int32_t step) { growStep_ = step; }

    bool isEqual(const CmObject* other) const override;
    // The record: size and length (unsigned 32-bit), then the size bytes.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

private:
    // Grows the block to exactly n bytes (n above the size); false, unchanged, when it cannot.
    bool growTo(uint64_t n);

    uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
    uint32_t length_ = 0;
    int32_t growStep_ = kDefaultGrowStep;
};

// CmBitSet: a growable set of bits packed in 32-bit words, least significant bit first.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

// A plain value object owned by one holder (not reference counted); no lock: its holder uses it on
// one thread at a time. Bit i is bit (i mod 32) of word i / 32. Bits of the last word at or above the
// bit count (spare bits) are not part of the set: single-bit operations ignore them, whole-word
// operations (setAll, equals) touch them.
class CmBitSet : public CmObject {
    OX_CLASS(CmBitSet, CmObject)
public:
    CmBitSet() = default;
    explicit CmBitSet(int32_t bitCount);
    CmBitSet(const CmBitSet& other);
    CmBitSet& operator=(const CmBitSet& other);
    ~CmBitSet() override;

    // Grows the set to bit + 1 bits when needed; a negative bit is ignored.
    void set(int32_t bit);
    void clear(int32_t bit);
    bool test(int32_t bit) const;
    void setAll();
    void clearAll();
    // Keeps the words (spare bits included) when the word count stays; else copies into new zeroed words.
    void setSize(int32_t bitCount);
    int32_t getSize() const { return bitCount_; }
    int32_t getWordCount() const { return wordCount_; }
    const uint32_t* getWords() const { return words_; }

    bool isClear() const;
    // Set bits among bits 0..n - 1; -1 counts all bits.
    int32_t countSet(int32_t n = -1) const;
    // -2 when no bit is set.
    int32_t findFirstSet() const;
    int32_t findLastSet() const;
    bool equals(const CmBitSet& other) const;
    bool differs(const CmBitSet& other) const { return !equals(other); }

    // The record: the bit count, then the words least significant byte first whatever the stream's order.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    // Attributes "Bitsize" (integer) and "Bits" (the words as bytes, least significant first).
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

private:
    void freeWords();

    int32_t bitCount_ = 0;
    int32_t wordCount_ = 0;
    uint32_t* words_ = nullptr;
};

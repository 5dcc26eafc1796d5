// The packed bit set: sizing, single-bit and whole-set operations, archive record and attribute form.
#include "collect/cmbitset.h"

#include <cstring>
#include <new>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(CmBitSet, 0)

namespace {

int32_t wordsFor(int32_t bitCount) { return static_cast<int32_t>((int64_t(bitCount) + 31) / 32); }

uint32_t wordFromBytes(const uint8_t* b)
{
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void bytesFromWord(uint32_t word, uint8_t* b)
{
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<uint8_t>(word >> (8 * i));
}

} // namespace

CmBitSet::CmBitSet(int32_t bitCount) { setSize(bitCount); }

CmBitSet::CmBitSet(const CmBitSet& other) : CmObject(other)
{
    setSize(other.bitCount_);
    if (words_ && wordCount_ == other.wordCount_)
        std::memcpy(words_, other.words_, sizeof(uint32_t) * size_t(wordCount_));
}

CmBitSet& CmBitSet::operator=(const CmBitSet& other)
{
    if (&other == this)
        return *this;
    if (wordCount_ != other.wordCount_)
        setSize(0);
    setSize(other.bitCount_);
    if (words_ && wordCount_ == other.wordCount_)
        std::memcpy(words_, other.words_, sizeof(uint32_t) * size_t(wordCount_));
    return *this;
}

CmBitSet::~CmBitSet() { freeWords(); }

void CmBitSet::freeWords()
{
    delete[] words_;
    words_ = nullptr;
    bitCount_ = wordCount_ = 0;
}

void CmBitSet::setSize(int32_t bitCount)
{
    if (bitCount <= 0) {
        freeWords();
        return;
    }
    const int32_t wordCount = wordsFor(bitCount);
    if (wordCount == wordCount_) {
        bitCount_ = bitCount;
        return;
    }
    auto* words = new (std::nothrow) uint32_t[size_t(wordCount)]();
    if (!words)
        return; // without memory the set keeps its old size
    if (words_)
        std::memcpy(words, words_, sizeof(uint32_t) * size_t(wordCount < wordCount_ ? wordCount : wordCount_));
    delete[] words_;
    words_ = words;
    bitCount_ = bitCount;
    wordCount_ = wordCount;
}

void CmBitSet::set(int32_t bit)
{
    if (bit < 0)
        return;
    if (bit >= bitCount_) {
        if (bit == INT32_MAX)
            return; // the count could not hold bit + 1
        setSize(bit + 1);
        if (bit >= bitCount_)
            return;
    }
    words_[bit / 32] |= 1u << (bit % 32);
}

void CmBitSet::clear(int32_t bit)
{
    if (bit >= 0 && bit < bitCount_)
        words_[bit / 32] &= ~(1u << (bit % 32));
}

bool CmBitSet::test(int32_t bit) const
{
    if (bit < 0 || bit >= bitCount_ || !words_)
        return false;
    return (words_[bit / 32] >> (bit % 32)) & 1u;
}

void CmBitSet::setAll()
{
    if (words_)
        std::memset(words_, 0xFF, sizeof(uint32_t) * size_t(wordCount_));
}

void CmBitSet::clearAll()
{
    if (words_)
        std::memset(words_, 0, sizeof(uint32_t) * size_t(wordCount_));
}

bool CmBitSet::isClear() const { return findFirstSet() == -2; }

int32_t CmBitSet::countSet(int32_t n) const
{
    if (n < 0 || n > bitCount_)
        n = bitCount_;
    int32_t count = 0;
    for (int32_t bit = 0; bit < n; ++bit)
        count += test(bit) ? 1 : 0;
    return count;
}

int32_t CmBitSet::findFirstSet() const
{
    for (int32_t bit = 0; bit < bitCount_; ++bit)
        if (test(bit))
            return bit;
    return -2;
}

int32_t CmBitSet::findLastSet() const
{
    for (int32_t bit = bitCount_ - 1; bit >= 0; --bit)
        if (test(bit))
            return bit;
    return -2;
}

bool CmBitSet::equals(const CmBitSet& other) const
{
    if (bitCount_ != other.bitCount_)
        return false;
    return wordCount_ == 0 || std::memcmp(words_, other.words_, sizeof(uint32_t) * size_t(wordCount_)) == 0;
}

bool CmBitSet::writeTo(FArchive& archive)
{
    FStream& out = *archive.stream;
    if (!out.writeInt32(bitCount_))
        return false;
    // The words are always least significant byte first, whatever the stream's order.
    std::vector<uint8_t> bytes(size_t(wordCount_) * 4);
    for (int32_t i = 0; i < wordCount_; ++i)
        bytesFromWord(words_[i], bytes.data() + 4 * i);
    return bytes.empty() || out.writeBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
}

bool CmBitSet::readFrom(FArchive& archive)
{
    FStream& in = *archive.stream;
    int32_t bitCount = 0;
    if (!in.readInt32(&bitCount))
        return false;
    if (bitCount == 0) {
        setSize(0);
        return true;
    }
    // A negative count (never written) keeps the present size and reads its words.
    const int32_t wordCount = bitCount > 0 ? wordsFor(bitCount) : wordCount_;
    const uint64_t byteCount = uint64_t(wordCount) * 4;
    std::vector<uint8_t> bytes;
    if (int64_t(byteCount) > fBytesLeft(in) || !fReadBounded(in, byteCount, bytes))
        return false;
    if (bitCount > 0)
        setSize(bitCount);
    if (wordCount_ != wordCount)
        return false;
    for (int32_t i = 0; i < wordCount_; ++i)
        words_[i] = wordFromBytes(bytes.data() + 4 * i);
    return true;
}

bool CmBitSet::store(FAttributes& attributes)
{
    attributes.setInt64("Bitsize", bitCount_);
    std::vector<uint8_t> bytes(size_t(wordCount_) * 4);
    for (int32_t i = 0; i < wordCount_; ++i)
        bytesFromWord(words_[i], bytes.data() + 4 * i);
    attributes.setBinary("Bits", bytes.data(), static_cast<int32_t>(bytes.size()), true);
    return true;
}

bool CmBitSet::restore(FAttributes& attributes)
{
    int64_t bitCount = 0;
    if (!attributes.getInt64("Bitsize", &bitCount) || bitCount < 0 || bitCount > INT32_MAX)
        return false;
    setSize(0); // bits restored into a set of the same word count must not keep old ones
    setSize(static_cast<int32_t>(bitCount));
    if (bitCount_ != bitCount)
        return false;
    if (bitCount == 0 || !attributes.contains("Bits"))
        return true;
    const int64_t available = attributes.getBinarySize("Bits");
    const int64_t wanted = int64_t(wordCount_) * 4;
    const int64_t n = available < wanted ? available : wanted;
    std::vector<uint8_t> bytes(size_t(n > 0 ? n : 0));
    if (n <= 0 || !attributes.getBinary("Bits", bytes.data(), static_cast<int32_t>(n)))
        return false;
    for (int64_t i = 0; i + 4 <= n; i += 4)
        words_[i / 4] = wordFromBytes(bytes.data() + i);
    // A last word with only part of its bytes gets those bytes.
    if (const int64_t rest = n % 4) {
        uint8_t last[4] = {0, 0, 0, 0};
        std::memcpy(last, bytes.data() + (n - rest), size_t(rest));
        words_[n / 4] = wordFromBytes(last);
    }
    return true;
}

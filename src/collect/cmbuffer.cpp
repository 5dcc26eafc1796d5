// The growable byte block: allocation with a fixed grow step, appends, moves and the archive record.
#include "collect/cmbuffer.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(CmBuffer, 0)

CmBuffer::CmBuffer(uint32_t size, uint8_t fill)
{
    setSize(size);
    if (data_)
        std::memset(data_, fill, size_);
}

CmBuffer::CmBuffer(const void* block, uint32_t size)
{
    if (!block)
        return;
    setSize(size);
    if (data_)
        std::memcpy(data_, block, size_);
}

CmBuffer::CmBuffer(const CmBuffer& other) : CmObject(other), growStep_(other.growStep_)
{
    setSize(other.size_);
    if (data_) {
        std::memcpy(data_, other.data_, size_);
        length_ = other.length_;
    }
}

CmBuffer& CmBuffer::operator=(const CmBuffer& other)
{
    if (&other == this)
        return *this;
    setSize(other.size_);
    growStep_ = other.growStep_;
    length_ = 0;
    if (data_) {
        std::memcpy(data_, other.data_, size_);
        length_ = other.length_;
    }
    return *this;
}

CmBuffer::~CmBuffer() { std::free(data_); }

void CmBuffer::setSize(uint32_t n)
{
    if (n == size_ && (data_ || n == 0))
        return;
    if (n == 0) {
        std::free(data_);
        data_ = nullptr;
    } else if (!data_) {
        data_ = static_cast<uint8_t*>(std::malloc(n));
    } else if (auto* grown = static_cast<uint8_t*>(std::realloc(data_, n))) {
        data_ = grown;
    } else {
        // The heap could not resize in place or move: try a fresh block, else keep no data.
        auto* fresh = static_cast<uint8_t*>(std::malloc(n));
        if (fresh)
            std::memcpy(fresh, data_, n < size_ ? n : size_);
        std::free(data_);
        data_ = fresh;
    }
    size_ = data_ ? n : 0;
    if (length_ > size_)
        length_ = size_;
}

void CmBuffer::reserve(uint32_t n)
{
    if (size_ < n)
        setSize(n);
}

void CmBuffer::resize(uint32_t n, uint8_t fill, bool fillAll)
{
    const uint32_t oldSize = size_;
    setSize(n);
    if (!data_)
        return;
    if (fillAll)
        std::memset(data_, fill, size_);
    else if (size_ > oldSize)
        std::memset(data_ + oldSize, fill, size_ - oldSize);
}

bool CmBuffer::setLength(uint32_t n)
{
    if (n > size_)
        return false;
    length_ = n;
    return true;
}

void CmBuffer::fill(uint8_t byte)
{
    if (data_)
        std::memset(data_, byte, size_);
}

bool CmBuffer::growTo(uint64_t n)
{
    if (n <= size_)
        return true;
    if (n > UINT32_MAX)
        return false;
    auto* grown = static_cast<uint8_t*>(std::realloc(data_, static_cast<size_t>(n)));
    if (!grown)
        return false; // the old block stays as it was
    data_ = grown;
    size_ = static_cast<uint32_t>(n);
    return true;
}

bool CmBuffer::appendByte(uint8_t byte)
{
    if (length_ == size_ && (growStep_ <= 0 || !growTo(uint64_t(size_) + uint64_t(growStep_))))
        return false;
    data_[length_++] = byte;
    return true;
}

bool CmBuffer::append(const void* block, uint32_t n)
{
    if (!block)
        return false;
    if (n == 0)
        return true;
    const uint64_t need = uint64_t(length_) + n;
    if (need > size_) {
        const uint64_t step = growStep_ > 0 ? uint64_t(growStep_) : 0;
        const uint64_t wanted = uint64_t(size_) + n + step;
        // The grow step is a wish: near the 32-bit limit the exact need is enough.
        if (!growTo(wanted <= UINT32_MAX ? wanted : need))
            return false;
    }
    std::memmove(data_ + length_, block, n);
    length_ += n;
    return true;
}

bool CmBuffer::appendText(const char* text)
{
    if (!text)
        return false;
    const size_t n = std::strlen(text);
    return n <= UINT32_MAX && append(text, static_cast<uint32_t>(n));
}

bool CmBuffer::appendString(const CmCString& string)
{
    return append(string.getText(), static_cast<uint32_t>(string.getLength()));
}

bool CmBuffer::appendCString(const CmCString& string)
{
    return append(string.getText(), static_cast<uint32_t>(string.getLength()) + 1);
}

void CmBuffer::insertSpace(uint32_t n)
{
    const uint32_t oldSize = size_;
    if (n == 0 || uint64_t(length_) + n > UINT32_MAX || !growTo(uint64_t(size_) + n))
        return;
    std::memmove(data_ + n, data_, oldSize);
    std::memset(data_, 0, n);
    length_ += n;
}

bool CmBuffer::move(uint32_t from, uint32_t to, uint32_t n)
{
    if (n == 0 || uint64_t(from) + n > size_)
        return false;
    if (!growTo(uint64_t(to) + n))
        return false;
    std::memmove(data_ + to, data_ + from, n);
    return true;
}

uint8_t* CmBuffer::at(uint32_t offset)
{
    if (offset < size_)
        return data_ + offset;
    // One per thread, so that callers on different threads never write the same byte.
    thread_local uint8_t zero = 0;
    zero = 0;
    return &zero;
}

bool CmBuffer::equals(const CmBuffer& other) const
{
    if (&other == this)
        return true;
    return size_ == other.size_ && (size_ == 0 || std::memcmp(data_, other.data_, size_) == 0);
}

void* CmBuffer::detach()
{
    void* block = data_;
    data_ = nullptr;
    size_ = length_ = 0;
    return block;
}

bool CmBuffer::isEqual(const CmObject* other) const
{
    return other && other->isKindOf<CmBuffer>() && equals(static_cast<const CmBuffer&>(*other));
}

bool CmBuffer::writeTo(FArchive& archive)
{
    FStream& out = *archive.stream;
    return out.writeUInt32(size_) && out.writeUInt32(length_) &&
           (size_ == 0 || out.writeBytes(data_, static_cast<int32_t>(size_)));
}

bool CmBuffer::readFrom(FArchive& archive)
{
    FStream& in = *archive.stream;
    uint32_t size = 0;
    uint32_t length = 0;
    if (!in.readUInt32(&size) || !in.readUInt32(&length) || length > size || size > INT32_MAX ||
        int64_t(size) > fBytesLeft(in))
        return false;
    // The bytes arrive before anything is allocated for them; the buffer changes only when all did.
    std::vector<uint8_t> bytes;
    if (!fReadBounded(in, size, bytes))
        return false;
    setSize(size);
    if (size_ != size)
        return false;
    if (size)
        std::memcpy(data_, bytes.data(), size);
    length_ = length;
    return true;
}

// Memory streams: growth in steps of 4096 bytes, reads and writes at the position, archive form.
#include "frame/storage/fmemorystream.h"

#include "frame/base/fclass.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "frame/base/fref.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/freadlimit.h"

OX_REGISTER_CLASS(FMemoryStream, 0)

namespace {
constexpr int64_t kGrowStep = 4096;
constexpr int64_t kMaxSize = INT32_MAX; // the archive form stores the size in 32 bits
} // namespace

FMemoryStream::FMemoryStream(const void* buffer, int64_t size)
    : buffer_(static_cast<char*>(const_cast<void*>(buffer))), capacity_(buffer ? std::max<int64_t>(size, 0) : 0),
      owns_(false), size_(capacity_)
{
}

FMemoryStream::FMemoryStream(const FMemoryStream& other) : FStream(other)
{
    if (other.size_ > 0 && setCapacity(other.size_)) {
        std::memcpy(buffer_, other.buffer_, static_cast<size_t>(other.size_));
        size_ = other.size_;
        position_ = other.position_;
    }
}

FMemoryStream::~FMemoryStream()
{
    if (owns_)
        std::free(buffer_);
}

bool FMemoryStream::setCapacity(int64_t n)
{
    if (!owns_)
        return n <= capacity_;
    if (n <= 0) {
        std::free(buffer_);
        buffer_ = nullptr;
        capacity_ = size_ = position_ = 0;
        return true;
    }
    if (n > kMaxSize)
        return false;
    if (n <= capacity_)
        return true;
    // Doubling, so that a stream written in small pieces is not copied over and over as it grows.
    int64_t capacity = std::max(capacity_, kGrowStep);
    while (capacity < n)
        capacity = std::min(capacity * 2, kMaxSize);
    char* grown = static_cast<char*>(std::realloc(buffer_, static_cast<size_t>(capacity)));
    if (!grown) {
        // Without memory the stream is empty; writes and reads then move nothing.
        std::free(buffer_);
        buffer_ = nullptr;
        capacity_ = size_ = position_ = 0;
        return false;
    }
    buffer_ = grown;
    capacity_ = capacity;
    return true;
}

int32_t FMemoryStream::write(const void* source, int32_t count)
{
    if (!source || count <= 0 || position_ < 0 || position_ > kMaxSize)
        return 0;
    int64_t end = position_ + count; // cannot overflow: both are below 2^31
    if (owns_) {
        if (end > capacity_ && !setCapacity(end))
            return 0;
    } else if (end > capacity_) {
        // An external buffer never grows: keep what fits.
        end = capacity_;
        if (end <= position_)
            return 0;
        count = static_cast<int32_t>(end - position_);
    }
    if (!buffer_)
        return 0;
    std::memcpy(buffer_ + position_, source, static_cast<size_t>(count));
    position_ = end;
    size_ = std::max(size_, position_);
    return count;
}

int32_t FMemoryStream::read(void* destination, int32_t count)
{
    if (!buffer_ || !destination || count <= 0)
        return 0;
    if (position_ < 0 || position_ >= size_) {
        position_ = size_;
        return 0;
    }
    const int64_t available = size_ - position_;
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(count, available));
    std::memcpy(destination, buffer_ + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int64_t FMemoryStream::seek(int64_t offset, FSeekMode mode)
{
    // Positions come from callers and data: an offset that would overflow leaves the position alone.
    int64_t moved = 0;
    switch (mode) {
    case FSeekMode::kSet:
        position_ = offset;
        break;
    case FSeekMode::kCurrent:
        if (!__builtin_add_overflow(position_, offset, &moved))
            position_ = moved;
        break;
    case FSeekMode::kEnd:
        if (!__builtin_add_overflow(size_, offset, &moved))
            position_ = std::min(moved, size_);
        break;
    default:
        break;
    }
    return position_;
}

bool FMemoryStream::trimToSize()
{
    if (!owns_ || !buffer_) {
        capacity_ = size_;
        return true;
    }
    if (size_ == 0) {
        std::free(buffer_);
        buffer_ = nullptr;
        capacity_ = 0;
        position_ = 0;
        return true;
    }
    if (char* shrunk = static_cast<char*>(std::realloc(buffer_, static_cast<size_t>(size_)))) {
        buffer_ = shrunk;
        capacity_ = size_;
    }
    return true;
}

void FMemoryStream::truncate()
{
    size_ = std::clamp<int64_t>(position_, 0, size_);
    trimToSize();
}

void* FMemoryStream::detachMemory()
{
    if (!owns_)
        return nullptr;
    void* block = buffer_;
    buffer_ = nullptr;
    capacity_ = 0;
    return block;
}

bool FMemoryStream::writeTo(FArchive& archive)
{
    FStream& out = *archive.stream;
    const int64_t size = buffer_ ? size_ : 0;
    if (!out.writeLong(static_cast<int32_t>(size)))
        return false;
    return size == 0 || out.write(buffer_, static_cast<int32_t>(size)) == static_cast<int32_t>(size);
}

bool FMemoryStream::readFrom(FArchive& archive)
{
    FStream& in = *archive.stream;
    int32_t length = 0;
    if (!in.readLong(&length) || length < 0)
        return false;
    if (length == 0)
        return true;
    // The data is copied as it arrives: a length that the archive cannot deliver fails without
    // reserving memory for it first. Some archives hand out zeros past an object's body, so the
    // length must also fit in what the stream still holds.
    if (length > fBytesLeft(in))
        return false;
    rewind();
    const bool ok = copyFrom(in, length);
    rewind();
    return ok;
}

bool FMemoryStream::store(FAttributes& attributes)
{
    const int64_t size = buffer_ ? size_ : 0;
    if (size > INT32_MAX)
        return false;
    // By reference: the stream must stay unchanged while the attributes are written.
    return attributes.setBinary("Data", buffer_, static_cast<int32_t>(size), false);
}

bool FMemoryStream::restore(FAttributes& attributes)
{
    FRef<CmObject> found = FRef<CmObject>::adopt(attributes.getObject("Data", "FMemoryStream"));
    if (!found)
        return false;
    auto* other = static_cast<FMemoryStream*>(found.get());
    if (other == this)
        return true;
    if (owns_)
        std::free(buffer_);
    if (other->owns_) {
        buffer_ = other->buffer_;
        capacity_ = other->capacity_;
        size_ = other->size_;
    } else {
        // A stream over someone else's bytes cannot hand them over: copy them.
        buffer_ = nullptr;
        capacity_ = size_ = 0;
        owns_ = true;
        if (other->size_ > 0 && setCapacity(other->size_)) {
            std::memcpy(buffer_, other->buffer_, static_cast<size_t>(other->size_));
            size_ = other->size_;
        }
    }
    owns_ = true;
    position_ = 0;
    if (other->owns_) {
        other->buffer_ = nullptr;
        other->capacity_ = other->size_ = other->position_ = 0;
    }
    return true;
}

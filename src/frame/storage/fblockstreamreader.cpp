// Block-wise reading ahead: the rest of the buffer first, whole blocks directly, small rests buffered.
#include "frame/storage/fblockstreamreader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(FBlockStreamReader, 0)

FBlockStreamReader::FBlockStreamReader(FStream* stream, int32_t blockSize) : stream_(FRef<FStream>::retain(stream))
{
    if (stream_) {
        swapBytes = stream_->swapBytes;
        position_ = std::max<int64_t>(0, stream_->getPosition());
    }
    if (blockSize > 0) {
        try {
            buffer_.resize(static_cast<size_t>(blockSize));
        } catch (const std::bad_alloc&) {
        }
    }
}

FBlockStreamReader::FBlockStreamReader(const FBlockStreamReader& other)
    : FBlockStreamReader(nullptr, static_cast<int32_t>(other.buffer_.size()))
{
    swapBytes = other.swapBytes;
}

FBlockStreamReader::~FBlockStreamReader() = default;

int32_t FBlockStreamReader::write(const void*, int32_t) { return 0; }

int32_t FBlockStreamReader::read(void* buffer, int32_t count)
{
    if (!stream_ || !buffer || count <= 0 || buffer_.empty())
        return 0;
    auto* out = static_cast<char*>(buffer);
    const auto blockSize = static_cast<int32_t>(buffer_.size());
    int32_t done = std::min(count, remaining_);
    std::memcpy(out, buffer_.data() + offset_, static_cast<size_t>(done));
    offset_ += done;
    remaining_ -= done;
    while (count - done >= blockSize) {
        const int32_t got = stream_->read(out + done, blockSize);
        if (got <= 0)
            break;
        done += got;
    }
    while (done < count) {
        const int32_t got = stream_->read(buffer_.data(), blockSize);
        if (got <= 0)
            break;
        const int32_t step = std::min(count - done, got);
        std::memcpy(out + done, buffer_.data(), static_cast<size_t>(step));
        done += step;
        offset_ = step;
        remaining_ = got - step;
    }
    position_ += done;
    return done;
}

int64_t FBlockStreamReader::seek(int64_t offset, FSeekMode mode)
{
    if (!stream_ || (mode != FSeekMode::kSet && mode != FSeekMode::kCurrent))
        return -1;
    const int64_t target = mode == FSeekMode::kSet ? offset : position_ + offset;
    if (target < 0)
        return -1;
    const int64_t move = target - position_;
    if (move <= remaining_ && -move <= offset_) {
        // Inside what the buffer holds: the wrapped stream stays where it is.
        offset_ += static_cast<int32_t>(move);
        remaining_ -= static_cast<int32_t>(move);
        position_ = target;
        return position_;
    }
    offset_ = 0;
    remaining_ = 0;
    const int64_t result = stream_->seek(target, FSeekMode::kSet);
    if (result < 0)
        return -1;
    position_ = result;
    return position_;
}

void FBlockStreamReader::flush()
{
    if (!stream_)
        return;
    stream_->flush();
    offset_ = 0;
    remaining_ = 0;
    position_ = std::max<int64_t>(0, stream_->getPosition());
}

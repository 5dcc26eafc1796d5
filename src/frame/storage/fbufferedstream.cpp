// The block cache: reads served from one block, writes gathered in one block and passed on when the
// position leaves it, on flush, and when the stream ends.
#include "frame/storage/fbufferedstream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(FBufferedStream, 0)

FBufferedStream::FBufferedStream(FStream* stream, int32_t blockSize, bool writeMode)
    : blockSize_(blockSize), writeMode_(writeMode)
{
    if (blockSize_ > 0) {
        try {
            block_.resize(static_cast<size_t>(blockSize_));
            valid_ = true;
        } catch (const std::bad_alloc&) {
            blockSize_ = 0;
        }
    }
    setStream(stream);
}

FBufferedStream::FBufferedStream(const FBufferedStream& other)
    : FBufferedStream(nullptr, other.blockSize_, other.writeMode_)
{
    swapBytes = other.swapBytes;
}

FBufferedStream::~FBufferedStream()
{
    flush();
}

void FBufferedStream::setStream(FStream* stream)
{
    if (stream_)
        flush();
    stream_ = FRef<FStream>::retain(stream);
    dropBlock();
    position_ = 0;
    if (stream_) {
        swapBytes = stream_->swapBytes;
        position_ = std::max<int64_t>(0, stream_->getPosition());
    }
    blockIndex_ = blockSize_ > 0 ? position_ / blockSize_ : 0;
}

void FBufferedStream::dropBlock()
{
    used_ = 0;
    dirtyStart_ = 0;
    dirty_ = false;
}

bool FBufferedStream::moveInner(int64_t position)
{
    if (stream_->seek(position, FSeekMode::kSet) == position)
        return true;
    failed_ = true;
    return false;
}

void FBufferedStream::flush()
{
    if (!stream_)
        return;
    if (writeMode_ && dirty_ && dirtyStart_ < used_) {
        const int32_t count = used_ - dirtyStart_;
        if (!moveInner(blockIndex_ * blockSize_ + dirtyStart_) || stream_->write(block_.data() + dirtyStart_, count) != count)
            failed_ = true;
        dropBlock();
        moveInner(position_);
    }
    stream_->flush();
}

int64_t FBufferedStream::seek(int64_t offset, FSeekMode mode)
{
    int64_t target = position_;
    if (mode == FSeekMode::kSet) {
        target = offset;
    } else if (mode == FSeekMode::kCurrent) {
        target = position_ + offset;
    } else if (mode == FSeekMode::kEnd) {
        // The end of the data: the wrapped stream's end, or the end of what waits in the block.
        if (!stream_)
            return -1;
        int64_t end = stream_->seek(0, FSeekMode::kEnd);
        if (end < 0)
            return -1;
        if (writeMode_ && dirty_)
            end = std::max(end, blockIndex_ * blockSize_ + used_);
        target = end + offset;
    } else {
        return position_;
    }
    if (target < 0)
        return -1;
    const int64_t block = blockSize_ > 0 ? target / blockSize_ : 0;
    if (block != blockIndex_) {
        if (writeMode_)
            flush();
        dropBlock();
        blockIndex_ = block;
    }
    position_ = target;
    return position_;
}

int32_t FBufferedStream::read(void* buffer, int32_t count)
{
    if (!stream_ || !buffer || count <= 0)
        return 0;
    if (count > blockSize_ || writeMode_) {
        flush();
        if (!moveInner(position_))
            return 0;
        const int32_t got = stream_->read(buffer, count);
        seek(stream_->getPosition(), FSeekMode::kSet);
        return got;
    }
    auto* out = static_cast<char*>(buffer);
    int32_t copied = 0;
    while (copied < count) {
        if (used_ == 0) {
            if (!moveInner(blockIndex_ * blockSize_))
                break;
            used_ = std::max(0, stream_->read(block_.data(), blockSize_));
        }
        const auto offset = static_cast<int32_t>(position_ % blockSize_);
        if (offset >= used_)
            break; // the end of the data
        const int32_t step = std::min(count - copied, used_ - offset);
        std::memcpy(out + copied, block_.data() + offset, static_cast<size_t>(step));
        copied += step;
        seek(position_ + step, FSeekMode::kSet);
    }
    return copied;
}

int32_t FBufferedStream::write(const void* buffer, int32_t count)
{
    if (!stream_ || !buffer || count <= 0)
        return 0;
    if (count > blockSize_ || !writeMode_) {
        // Past the block: what waits in it goes first, so the bytes reach the stream in order.
        flush();
        dropBlock();
        if (!moveInner(position_))
            return 0;
        const int32_t written = stream_->write(buffer, count);
        if (written != count)
            failed_ = true;
        seek(stream_->getPosition(), FSeekMode::kSet);
        return written;
    }
    const auto* in = static_cast<const char*>(buffer);
    int32_t done = 0;
    while (done < count) {
        const auto offset = static_cast<int32_t>(position_ % blockSize_);
        const int32_t step = std::min(count - done, blockSize_ - offset);
        // A write that would leave a gap in the written range passes the range on first.
        if (dirty_ && (offset > used_ || offset + step < dirtyStart_))
            flush();
        std::memcpy(block_.data() + offset, in + done, static_cast<size_t>(step));
        if (!dirty_ || offset < dirtyStart_)
            dirtyStart_ = dirty_ ? std::min(dirtyStart_, offset) : offset;
        used_ = dirty_ ? std::max(used_, offset + step) : offset + step;
        dirty_ = true;
        done += step;
        seek(position_ + step, FSeekMode::kSet);
    }
    return count;
}

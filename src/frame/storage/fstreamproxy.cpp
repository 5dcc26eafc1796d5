// The window stream: every operation seeks the source to the window's own position first.
#include "frame/storage/fstreamproxy.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(FStreamProxy, 0)

FStreamProxy::FStreamProxy(FStream* source, int64_t start, int64_t size)
    : source_(source), start_(start < 0 ? 0 : start), position_(start_), size_(size)
{
    if (source_)
        swapBytes = source_->swapBytes;
}

int32_t FStreamProxy::available(int32_t count) const
{
    if (count < 0)
        return 0;
    if (size_ <= 0)
        return count;
    const int64_t left = start_ + size_ - position_;
    if (left <= 0)
        return 0;
    return left < count ? static_cast<int32_t>(left) : count;
}

int32_t FStreamProxy::read(void* buffer, int32_t count)
{
    if (!source_)
        return -1;
    if (source_->seek(position_, FSeekMode::kSet) != position_)
        return -1;
    count = available(count);
    if (count == 0)
        return 0;
    const int32_t got = source_->read(buffer, count);
    const int64_t now = source_->getPosition();
    if (now >= start_)
        position_ = now;
    return got;
}

int32_t FStreamProxy::write(const void* buffer, int32_t count)
{
    if (!source_)
        return -1;
    if (source_->seek(position_, FSeekMode::kSet) != position_)
        return -1;
    count = available(count);
    if (count == 0)
        return 0;
    const int32_t put = source_->write(buffer, count);
    const int64_t now = source_->getPosition();
    if (now >= start_)
        position_ = now;
    return put;
}

int64_t FStreamProxy::seek(int64_t offset, FSeekMode mode)
{
    if (!source_)
        return -1;
    int64_t target;
    switch (mode) {
    case FSeekMode::kSet:
        target = start_ + offset;
        break;
    case FSeekMode::kCurrent:
        target = position_ + offset;
        break;
    case FSeekMode::kEnd:
        if (size_ <= 0) {
            // No end of our own: the source's end.
            if (source_->seek(offset, FSeekMode::kEnd) < 0)
                return -1;
            target = source_->getPosition();
        } else {
            target = start_ + size_ + offset;
        }
        break;
    default:
        target = start_;
        break;
    }
    if (target < start_)
        target = start_;
    if (size_ > 0 && target > start_ + size_)
        target = start_ + size_;
    position_ = target;
    return getPosition();
}

int64_t FStreamProxy::getPosition()
{
    return source_ ? position_ - start_ : -1;
}

void FStreamProxy::flush()
{
    if (source_)
        source_->flush();
}

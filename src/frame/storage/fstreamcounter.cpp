// Counting the bytes that would be written.
#include "frame/storage/fstreamcounter.h"

#include <algorithm>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(FStreamCounter, 0)

int32_t FStreamCounter::write(const void*, int32_t count)
{
    if (count <= 0)
        return 0;
    position_ += count;
    size_ = std::max(size_, position_);
    return count;
}

int32_t FStreamCounter::read(void*, int32_t) { return 0; }

int64_t FStreamCounter::seek(int64_t offset, FSeekMode mode)
{
    if (mode == FSeekMode::kSet)
        position_ = offset;
    else if (mode == FSeekMode::kCurrent)
        position_ += offset;
    else if (mode == FSeekMode::kEnd)
        position_ = size_ - offset;
    else
        return -1;
    position_ = std::max<int64_t>(0, position_);
    size_ = std::max(size_, position_);
    return position_;
}

void FStreamCounter::rewind()
{
    size_ = 0;
    position_ = 0;
}

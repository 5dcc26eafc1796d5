// Collecting, joining and drawing batched line segments.
#include "frame/gui/core/ulinebatch.h"

#include <algorithm>
#include <utility>

#include "frame/gui/core/udrawdevice.h"

ULineBatch::ULineBatch(UDrawDevice* device) : device_(device)
{
    if (device_)
        pen_ = device_->getPen();
}

ULineBatch::~ULineBatch() { flush(); }

void ULineBatch::addLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (y1 == y2 && x1 > x2)
        std::swap(x1, x2);
    else if (x1 == x2 && y1 > y2)
        std::swap(y1, y2);

    if (count_ > 0) {
        int32_t* last = coords_.data() + count_ - 4;
        const bool within = [&] {
            if (x1 == x2 && x1 == last[0])
                return (y1 >= last[1] && y1 <= last[3]) || (y2 >= last[1] && y2 <= last[3]);
            if (y1 == y2 && y1 == last[1])
                return (x1 >= last[0] && x1 <= last[2]) || (x2 >= last[0] && x2 <= last[2]);
            return false;
        }();
        if (within) {
            // Only a segment that continues the last one along its own line is joined.
            if (x1 == x2 && last[0] == last[2]) {
                last[1] = std::min(last[1], y1);
                last[3] = std::max(last[3], y2);
                return;
            }
            if (y1 == y2 && last[1] == last[3]) {
                last[0] = std::min(last[0], x1);
                last[2] = std::max(last[2], x2);
                return;
            }
        }
    }
    int32_t* slot = coords_.data() + count_;
    slot[0] = x1;
    slot[1] = y1;
    slot[2] = x2;
    slot[3] = y2;
    count_ += 4;
    if (count_ >= kCapacity)
        flush();
}

void ULineBatch::flush()
{
    if (count_ <= 0)
        return;
    if (device_) {
        device_->setPen(pen_);
        device_->drawLines(coords_.data(), count_);
    }
    count_ = 0;
}

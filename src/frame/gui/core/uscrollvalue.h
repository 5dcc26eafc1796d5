// UScrollValue: the integer value that drives a scrolling container's position, with its page size.
#pragma once

#include <cstdint>

#include "frame/gui/core/uvalue.h"

// Shared like every value (created with one reference); main thread.
class UScrollValue : public UIntValue {
    OX_CLASS(UScrollValue, UIntValue)
public:
    UScrollValue() = default;
    UScrollValue(int32_t min, int32_t max) : UIntValue(min, max) {}

    // The step of page scrolling; -1 until the container knows its page.
    int32_t getPageSize() const { return pageSize_; }
    void setPageSize(int32_t pageSize) { pageSize_ = pageSize; }

private:
    int32_t pageSize_ = -1;
};

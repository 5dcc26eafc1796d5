// UScrollValue: the integer value that drives a scrolling container's position, with its line step,
// page step and page size.
#pragma once

#include <cstdint>

#include "frame/gui/core/uvalue.h"

// Shared like every value (created with one reference); main thread.
class UScrollValue : public UIntValue {
    OX_CLASS(UScrollValue, UIntValue)
public:
    UScrollValue() = default;
    UScrollValue(int32_t min, int32_t max) : UIntValue(min, max) {}

    // How much of the content one page shows, in scroll units; -1 until the container knows it.
    int32_t getPageSize() const { return pageSize_; }
    void setPageSize(int32_t pageSize) { pageSize_ = pageSize; }
    // One line and one page of scrolling; a line step of 0 becomes 1.
    int32_t getStep() const { return step_; }
    void setStep(int32_t step) { step_ = step == 0 ? 1 : step; }
    int32_t getPageStep() const { return pageStep_; }
    void setPageStep(int32_t pageStep) { pageStep_ = pageStep; }

private:
    int32_t pageSize_ = -1;
    int32_t step_ = 1;
    int32_t pageStep_ = 1;
};

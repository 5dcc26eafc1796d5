// UScrollValue: the integer value that drives a scrolling container's position, with its line step,
// page step and page size.
#pragma once

#include <cstdint>

#include "frame/values/uvalue.h"

// Shared like every value (created with one reference); main thread.
class UScrollValue : public UIntValue {
    OX_CLASS(UScrollValue, UIntValue)
public:
    UScrollValue() = default;
    UScrollValue(int32_t min, int32_t max) : UIntValue(min, max) {}

    // How much of the content one page shows, in scroll units; -1 until the container knows it.
    int32_t getPageSize() const { return pageSize_; }
    // A new size announces change 1, so that the bars showing the value follow; an equal one is quiet.
    void setPageSize(int32_t pageSize)
    {
        if (pageSize == pageSize_)
            return;
        pageSize_ = pageSize;
        changed(1);
    }
    // One line and one page of scrolling; a step below 1 becomes 1. Setting a step announces nothing.
    int32_t getStep() const { return step_; }
    void setStep(int32_t step) { step_ = step < 1 ? 1 : step; }
    int32_t getLineStep() const { return step_; }
    void setLineStep(int32_t step) { setStep(step); }
    int32_t getPageStep() const { return pageStep_; }
    void setPageStep(int32_t pageStep) { pageStep_ = pageStep < 1 ? 1 : pageStep; }

private:
    int32_t pageSize_ = -1;
    int32_t step_ = 1;
    int32_t pageStep_ = 1;
};

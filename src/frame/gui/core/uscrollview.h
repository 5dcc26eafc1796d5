// UScrollView: the scrolling container as the view tree knows it: its two scroll values, their
// step sizes and its focus mark.
#pragma once

#include <cstdint>

#include "frame/gui/core/uview.h"

class UScrollValue;

// A view like any other (reference counted, main thread). It holds one reference to each scroll
// value it is given.
class UScrollView : public UView {
    OX_CLASS(UScrollView, UView)
public:
    UScrollView() = default;
    UScrollView(const URect& sizeRect, const char* name) : UView(sizeRect, name) {}
    UScrollView(const UScrollView& other);
    ~UScrollView() override;

    UScrollValue* getVerticalScrollValue() const { return vertical_; }
    UScrollValue* getHorizontalScrollValue() const { return horizontal_; }
    // Retains the new value and releases the old one; null removes it.
    void setVerticalScrollValue(UScrollValue* value);
    void setHorizontalScrollValue(UScrollValue* value);
    // Pixels per step of each value; a step that is not positive means the value counts pixels.
    void setScrollSteps(int32_t vertical, int32_t horizontal);
    int32_t getVerticalStep() const { return verticalStep_; }
    int32_t getHorizontalStep() const { return horizontalStep_; }
    // Moves a scroll value by a page: ±1 horizontal, ±2 vertical. False without that value.
    bool pageScroll(int32_t direction);

    // The container shows the focus mark of the views inside it.
    bool showFocus(bool show) override;
    bool isFocusShown() const { return focusShown_; }

private:
    UScrollValue* vertical_ = nullptr;
    UScrollValue* horizontal_ = nullptr;
    int32_t verticalStep_ = 0;
    int32_t horizontalStep_ = 0;
    bool focusShown_ = false;
};

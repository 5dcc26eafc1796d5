// UScroller: scrolls the scroll view around a view while a drag holds the pointer near its edges.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

class UScrollView;
class UView;

// Held by value for one drag (not reference counted): reset when the drag starts, check and scroll
// on every pointer move. The scroll view is not retained. Main thread.
class UScroller : public CmObject {
    OX_CLASS(UScroller, CmObject)
public:
    UScroller() : UScroller(20) {}
    explicit UScroller(int32_t margin) : margin_(margin) {}

    void reset();
    // Finds the scroll view around the view and how far the pointer (within `margin` pixels of an
    // edge of the visible part) asks it to scroll; true when there is something to scroll.
    bool check(UView* view);
    // Applies what check found as user changes and delivers them at once.
    void scroll();

    int32_t getHorizontalAmount() const { return horizontalAmount_; }
    int32_t getVerticalAmount() const { return verticalAmount_; }
    UScrollView* getScrollView() const { return scrollView_; }

private:
    UScrollView* scrollView_ = nullptr;
    int32_t margin_;
    int32_t horizontalAmount_ = 0;
    int32_t verticalAmount_ = 0;
};

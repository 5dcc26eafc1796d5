// PTempoScale, the BPM ruler beside the tempo lane (300 at the top, 0 at the bottom, a line and a
// label at every step), and PTempoScaleView, the framed column that holds it in a scroll view.
#pragma once

#include <cstdint>

#include "frame/gui/core/uview.h"

class UScrollView;

// A child of its column's scroll view; its height always equals the tempo lane's, so its lines lie
// at the lane's value grid. Main thread.
class PTempoScale : public UView {
    OX_CLASS(PTempoScale, UView)
public:
    PTempoScale() = default;
    explicit PTempoScale(const URect& rect) : UView(rect, nullptr) {}

    bool draw(const URect& update) override;
    void sizeChanged(const URect& oldClientRect) override { UView::sizeChanged(oldClientRect); }

    // The BPM between two lines: the first of 1, 2, 5 and 10 whose height in pixels exceeds a
    // label's height plus 5, else 30.
    int32_t getStep() const;
    // The step for a ruler of the height with labels of the text height.
    static int32_t stepFor(int32_t height, int32_t labelHeight);
};

// The column left of the tempo lane; owns (as its only child) the scroll view around the ruler.
class PTempoScaleView : public UView {
    OX_CLASS(PTempoScaleView, UView)
public:
    PTempoScaleView() = default;
    // The ruler's scroll view leaves `topInset` pixels free above it and `bottomInset` below.
    PTempoScaleView(const URect& rect, int32_t topInset, int32_t bottomInset);

    bool drawFrame(const URect& update) override;
    // The client rectangle is the frame inset by 2 pixels on every side.
    void updateClientRect() override;

    UScrollView* getScrollView() const;
    PTempoScale* getTempoScale() const;
};

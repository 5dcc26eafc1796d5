// URelationSliderView: a small view that sets the mix ratio between two things with a slider and
// shows the two complementary percentages beside it.
#pragma once

#include "frame/gui/core/uview.h"

class USlider;
class UTextDisplay;

// Reference counted like every view; main thread. The ratio belongs to the owner, who keeps it
// alive at least as long as the view.
class URelationSliderView : public UView {
    OX_CLASS(URelationSliderView, UView)
public:
    static constexpr int32_t kSliderTag = 1000;
    static constexpr int32_t kWidth = 220, kHeight = 65;

    URelationSliderView() = default;
    URelationSliderView(const URelationSliderView& other) : UView(other) {}
    URelationSliderView(const UPoint& position, double* ratio, const char* leftCaption, const char* title,
                        const char* rightCaption);

    // A slider change sets the ratio and the two displays, then tells the dependents (code 1).
    void update(CmObject* sender, int32_t code) override;

    USlider* getSlider() const { return slider_; }
    UTextDisplay* getLeftDisplay() const { return left_; }
    UTextDisplay* getRightDisplay() const { return right_; }

private:
    double* ratio_ = nullptr;
    USlider* slider_ = nullptr;     // children: the view tree holds them
    UTextDisplay* left_ = nullptr;
    UTextDisplay* right_ = nullptr;
};

// PTimeScaleMenu, the small button beside a ruler that opens the ruler's time-format menu.
#pragma once

#include "frame/base/fref.h"
#include "frame/gui/core/uview.h"

class PTimeScaleView;
class UValue;

// Lives in its window's view tree beside its ruler, which outlives it. Main thread.
class PTimeScaleMenu : public UView {
    OX_CLASS(PTimeScaleMenu, UView)
public:
    static constexpr int32_t kButtonTag = 100;

    PTimeScaleMenu(const URect& rect, PTimeScaleView* ruler);
    ~PTimeScaleMenu() override;

    // The button's value (tag 100): any value but 0 opens the ruler's menu.
    void update(CmObject* sender, int32_t code) override;
    UValue* getButtonValue() const { return value_.get(); }

private:
    PTimeScaleView* ruler_; // not retained
    FRef<UValue> value_;
};

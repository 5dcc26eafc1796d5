// The relation slider view: its frame, captions, displays and slider, and following the slider.
#include "frame/gui/skinned/urelationsliderview.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/utextdisplay.h"
#include "frame/gui/skinned/uslider.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(URelationSliderView, 0)

namespace {
UTranslatableString gRelationText("Relation");

// A 0..100 value at `initial`; the caller holds the one reference.
UIntValue* percentValue(int32_t initial)
{
    auto* value = new UIntValue(0, 100);
    value->setValue(initial);
    return value;
}
} // namespace

URelationSliderView::URelationSliderView(const UPoint& position, double* ratio, const char* leftCaption,
                                         const char* title, const char* rightCaption)
    : UView(URect(position, kWidth, kHeight), nullptr), ratio_(ratio)
{
    const double p = ratio ? *ratio : 0.0;
    const auto leftPercent = static_cast<int32_t>(p * 100);
    const auto rightPercent = static_cast<int32_t>((1 - p) * 100);
    addView(new UFrame(URect(0, 0, kWidth, kHeight), 3, nullptr));
    if (leftCaption)
        addView(new ULabel(URect(10, 5, 60, 20), leftCaption, 1, 1));
    UIntValue* leftValue = percentValue(leftPercent);
    left_ = new UTextDisplay(URect(10, 30, 40, 50), 0, leftValue, nullptr, 0);
    leftValue->release();
    addView(left_);
    if (rightCaption)
        addView(new ULabel(URect(180, 5, 230, 20), rightCaption, 1, 1));
    UIntValue* rightValue = percentValue(rightPercent);
    right_ = new UTextDisplay(URect(180, 30, 210, 50), 0, rightValue, nullptr, 0);
    rightValue->release();
    addView(right_);
    addView(new ULabel(URect(60, 5, 160, 20), title ? title : gRelationText.getText(), 1, 1));
    UIntValue* sliderValue = percentValue(rightPercent);
    slider_ = new USlider(URect(60, 30, 160, 50), USlider::kHorizontal | USlider::kBorder, sliderValue);
    sliderValue->setTarget(this, kSliderTag);
    sliderValue->release();
    addView(slider_);
}

void URelationSliderView::update(CmObject* sender, int32_t code)
{
    auto* value = fCast<UValue>(sender);
    if (!value || value->getTag() != kSliderTag || !slider_) {
        UView::update(sender, code);
        return;
    }
    const int32_t a = slider_->getValue();
    if (ratio_)
        *ratio_ = (100 - a) / 100.0;
    left_->setValue(100 - a);
    right_->setValue(a);
    changed(1);
}
